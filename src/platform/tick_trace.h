// The steady clock the frame loop schedules its ticks by, and the tick trace that lets the game be timed from outside.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Microseconds of the steady clock the loop schedules its ticks by.
std::int64_t NowUs();

// ROKUMASU_TICK_TRACE=1 has the game say on stderr when each tick is
// delivered and when pixels are sent to the window (on X flushed to the
// server, which draws them soon after): "tick" or "present", the steady and
// the wall clock in ms, and for a tick the steady time it fell due. Each
// does nothing unless the trace was asked for. The game never waits for the
// reader: a line it cannot take at once is dropped, and "dropped N" comes
// before the next line it takes.
void TraceTick(std::int64_t due_us);  // called by the frame loop as it delivers a tick
void TracePresent();                  // called by the frame loop once the desktop has sent the pixels

// Called for each line of the trace: `kind` ("tick", "present"), then each
// of the times in milliseconds with three decimals, from microseconds, and
// the newline: "tick 120.000 1766250000123.456 120.000\n".
std::string TraceLine(std::string_view kind, std::initializer_list<std::int64_t> times_us);

// Whether a value of ROKUMASU_TICK_TRACE (null when unset) asks for the
// trace: "1" alone does.
bool TraceWanted(const char* value);

// The lines of the trace as they are offered to a reader that may refuse
// one: a line refused is dropped and counted, and "dropped N" is offered
// before the next line, which waits for a reader that takes the count.
class TraceLines {
 public:
  // `write` offers a line and says whether it was taken whole.
  constexpr explicit TraceLines(bool (*write)(std::string_view line)) : write_(write) {}
  // Called for each line of the trace.
  void Offer(const std::string& line);

 private:
  bool (*write_)(std::string_view line);
  long dropped_ = 0;  // lines refused since the last one taken
};

// Each system's own (trace_output.cpp in its folder), called for each line
// of the trace: writes `line` on stderr if it can be taken at once, else
// writes nothing and returns false.
bool WriteWithoutWaiting(std::string_view line);
