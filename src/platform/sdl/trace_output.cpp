// The tick trace's way onto stderr on Linux: a line the reader has no room for is not written.
#include <poll.h>
#include <unistd.h>

#include "platform/tick_trace.h"

// A pipe or a terminal that polls writable has room for a line of fewer than
// PIPE_BUF bytes, which is written whole or not at all.
bool WriteWithoutWaiting(std::string_view line) {
  pollfd out{.fd = STDERR_FILENO, .events = POLLOUT, .revents = 0};
  if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return false;
  return write(STDERR_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}
