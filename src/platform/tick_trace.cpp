// The frame loop's steady clock, and the tick trace.
#include "platform/tick_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
double SteadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double WallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// Read once: the trace is on or off for the whole run.
bool TraceAsked() {
  static const bool asked = [] {
    const char* value = std::getenv("ROKUMASU_TICK_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return asked;
}
}  // namespace

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each line is flushed, so that a reader sees it at once whatever stderr is.
void TraceTick(std::int64_t due_us) {
  if (!TraceAsked()) return;
  std::fprintf(stderr, "tick %.3f %.3f %.3f\n", SteadyMs(), WallMs(), static_cast<double>(due_us) / 1000.0);
  std::fflush(stderr);
}

void TracePresent() {
  if (!TraceAsked()) return;
  std::fprintf(stderr, "present %.3f %.3f\n", SteadyMs(), WallMs());
  std::fflush(stderr);
}
