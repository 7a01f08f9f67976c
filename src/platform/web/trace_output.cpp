// The tick trace's way onto stderr in the browser: the console, which never holds the page up.
#include <cstdio>

#include "platform/tick_trace.h"

bool WriteWithoutWaiting(std::string_view line) {
  return std::fwrite(line.data(), 1, line.size(), stderr) == line.size();
}
