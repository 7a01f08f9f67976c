// Why the game cannot start, as one line on stderr, where the program prints everything it says; and the
// standard streams kept open.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform/report.h"
#include "platform/sdl/session/descriptors.h"

void ReportError(const Speaker& speaker, const Failure& failure) {
  std::cerr << speaker.program << ": " << failure.line << '\n';
}

void UseParentConsole() {}

void PrepareToPlay() {
  // open() takes the lowest free number: in this order, the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A write past a limit on the size of files (ulimit -f) fails too, as a
  // write to a full pipe: the tick trace drops the line.
  std::signal(SIGXFSZ, SIG_IGN);
  // A thread that a library starts would otherwise have an arena of its own,
  // 64 MB of address space at once, which under a limit on it (ulimit -v)
  // leaves the rest of the start too little (fontconfig ran out in the middle
  // of reading its configuration on such a thread and crashed).
  mallopt(M_ARENA_MAX, 1);
}

Failure OutOfMemory() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return Failure{"out of memory: the process may use only " + std::to_string(limit.rlim_cur >> 20) +
                   " MB (ulimit -v), too little to start the game; raise the limit"};
  }
  return Failure{"out of memory: too little is free to start the game; close other programs and try again"};
}

Outcome CanOpenEnoughFiles() {
  if (FreeDescriptors() >= DescriptorsNeeded()) return Done{};
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return Failure{"too few open files: the process may have only " + std::to_string(limit.rlim_cur) +
                 " (ulimit -n), too few for the game's face and display; raise the limit (ulimit -n 1024)"};
}
