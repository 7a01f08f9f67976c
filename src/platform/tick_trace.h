// The desktops' steady clock for their frame loops, and the tick trace that
// lets the game be timed from outside.
#pragma once

#include <cstdint>

// Microseconds of the steady clock the loops schedule their ticks by.
std::int64_t NowUs();

// ROKUMASU_TICK_TRACE=1 has the loop say on stderr when each tick is
// delivered and when pixels reach the window: "tick" or "present", the steady
// and the wall clock in ms, and for a tick the steady time it fell due.
bool TickTraceAsked();
void TraceTick(std::int64_t due_us);
void TracePresent();
