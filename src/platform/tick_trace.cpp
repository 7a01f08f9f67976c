// The desktops' steady clock for their frame loops, and the tick trace.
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
}  // namespace

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TickTraceAsked() {
  const char* value = std::getenv("ROKUMASU_TICK_TRACE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// Each line is flushed, so that a reader sees it at once whatever stderr is.
void TraceTick(std::int64_t due_us) {
  std::fprintf(stderr, "tick %.3f %.3f %.3f\n", SteadyMs(), WallMs(), static_cast<double>(due_us) / 1000.0);
  std::fflush(stderr);
}

void TracePresent() {
  std::fprintf(stderr, "present %.3f %.3f\n", SteadyMs(), WallMs());
  std::fflush(stderr);
}
