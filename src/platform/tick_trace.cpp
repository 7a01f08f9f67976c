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

// Lines the reader could not take since the last one it took.
long dropped = 0;

// Writes the line, after a line saying how many were dropped before it when
// some were; a line that cannot be taken at once is dropped and counted.
void Trace(const char* line, int length) {
  if (length <= 0) return;
  if (dropped > 0) {
    char note[48];
    const int n = std::snprintf(note, sizeof note, "dropped %ld\n", dropped);
    if (!WriteWithoutWaiting(std::string_view(note, static_cast<std::size_t>(n)))) {
      ++dropped;
      return;
    }
    dropped = 0;
  }
  if (!WriteWithoutWaiting(std::string_view(line, static_cast<std::size_t>(length)))) ++dropped;
}
}  // namespace

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TraceTick(std::int64_t due_us) {
  if (!TraceAsked()) return;
  char line[96];
  Trace(line, std::snprintf(line, sizeof line, "tick %.3f %.3f %.3f\n", SteadyMs(), WallMs(),
                            static_cast<double>(due_us) / 1000.0));
}

void TracePresent() {
  if (!TraceAsked()) return;
  char line[96];
  Trace(line, std::snprintf(line, sizeof line, "present %.3f %.3f\n", SteadyMs(), WallMs()));
}
