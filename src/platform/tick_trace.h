// The steady clock the frame loop schedules its ticks by, and the tick trace that lets the game be timed from outside.
#pragma once

#include <cstdint>

// Microseconds of the steady clock the loop schedules its ticks by.
std::int64_t NowUs();

// ROKUMASU_TICK_TRACE=1 has the game say on stderr when each tick is
// delivered and when pixels reach the window: "tick" or "present", the steady
// and the wall clock in ms, and for a tick the steady time it fell due. Each
// does nothing unless the trace was asked for.
void TraceTick(std::int64_t due_us);  // called by the frame loop as it delivers a tick
void TracePresent();                  // called by a desktop once pixels have reached its window
