// The tick trace's way onto stderr on Windows.
#include <cstdio>

#include "platform/tick_trace.h"

// Windows tells a writer nothing of the room left in an anonymous pipe; the
// line is written as any other.
bool WriteWithoutWaiting(std::string_view line) {
  const bool whole = std::fwrite(line.data(), 1, line.size(), stderr) == line.size();
  return std::fflush(stderr) == 0 && whole;
}
