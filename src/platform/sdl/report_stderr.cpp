// Why the game cannot start, as one line on stderr, where the program prints everything it says; and the
// standard streams kept open.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "platform/report.h"

void ReportError(const Speaker& speaker, const std::string& line) {
  std::cerr << speaker.program << ": " << line << '\n';
}

void UseParentConsole() {}

void KeepStandardStreams() {
  // open() takes the lowest free number: in this order, the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  std::signal(SIGPIPE, SIG_IGN);
}
