// The tick trace's way onto stderr on Linux: a line the reader or the file has no room for is not written.
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/tick_trace.h"

namespace {
// Whether a file under a limit on the size of files (ulimit -f) has room for
// `size` more bytes where stderr writes next: a write past the limit would
// write part of the line (the limit's signal is ignored, PrepareToPlay).
// Anything but a file, or no limit, has room.
bool FileHasRoom(std::size_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  const off_t at = lseek(STDERR_FILENO, 0, SEEK_CUR);
  return at < 0 || static_cast<rlim_t>(at) + size <= limit.rlim_cur;
}
}  // namespace

// A pipe or a terminal that polls writable has room for a line of fewer than
// PIPE_BUF bytes, which is written whole or not at all.
bool WriteWithoutWaiting(std::string_view line) {
  pollfd out{.fd = STDERR_FILENO, .events = POLLOUT, .revents = 0};
  if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0 || !FileHasRoom(line.size())) return false;
  return write(STDERR_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}
