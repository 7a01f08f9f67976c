// An X connection as slow as one across a country (ssh -X, say), for
// scripts/measure: a forwarder between a TCP display on this machine and the
// unix socket of a local X server that holds every piece of data it reads,
// either way, for a fixed delay before passing it on, in order. Nothing is
// limited but the time each piece takes: a round trip to the server costs
// twice the delay.
// Usage: slow_link DELAY_MS SERVER_DISPLAY_NUMBER
// Listens on 127.0.0.1 at the first free display number from 50 on
// (TCP port 6000 + n) and prints that number on stdout once it listens, so
// that DISPLAY=127.0.0.1:n reaches the server through it. Runs until killed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFirstDisplay = 50;
constexpr int kLastDisplay = 99;
constexpr std::size_t kReadBytes = 64 * 1024;

// Data read from one end, each piece with the moment it may be written to
// the other end.
struct Piece {
  Clock::time_point due;
  std::string bytes;
};

// One direction of a connection: what was read from `from` and is still to
// be written to `to`; `ended` once `from` has closed.
struct Way {
  int from = -1, to = -1;
  std::deque<Piece> pending;
  std::size_t written = 0;  // of the first piece
  bool ended = false;
  bool closed_to = false;
};

struct Connection {
  Way up, down;  // to the server, to the client
  bool Done() const { return up.closed_to && down.closed_to; }
};

void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

int Listen(int& display) {
  for (display = kFirstDisplay; display <= kLastDisplay; ++display) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;  // a number whose last connections are still closing is free all the same
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(fd, 8) == 0) return fd;
    close(fd);
  }
  return -1;
}

// The X server's own socket, /tmp/.X11-unix/X<n>.
int ConnectToServer(int server_display) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "/tmp/.X11-unix/X%d", server_display);
  if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads what `way.from` has, to be passed on `delay` from now.
void ReadFrom(Way& way, Clock::duration delay) {
  static char read_into[kReadBytes];  // each piece keeps only the bytes it holds
  const ssize_t got = read(way.from, read_into, sizeof read_into);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    way.ended = true;
    way.pending.push_back(Piece{Clock::now() + delay, {}});  // the end, passed on in its turn
    return;
  }
  way.pending.push_back(Piece{Clock::now() + delay, std::string(read_into, static_cast<std::size_t>(got))});
}

// Writes what has fallen due; true while some of it is waiting for room.
bool WriteDue(Way& way) {
  const Clock::time_point now = Clock::now();
  while (!way.pending.empty() && way.pending.front().due <= now && !way.closed_to) {
    Piece& first = way.pending.front();
    if (first.bytes.empty()) {  // the other end closed
      shutdown(way.to, SHUT_WR);
      way.closed_to = true;
      way.pending.clear();
      return false;
    }
    const ssize_t put = write(way.to, first.bytes.data() + way.written, first.bytes.size() - way.written);
    if (put < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (put < 0) {  // the other end is gone: drop what is left
      way.closed_to = true;
      way.pending.clear();
      return false;
    }
    way.written += static_cast<std::size_t>(put);
    if (way.written < first.bytes.size()) return true;
    way.pending.pop_front();
    way.written = 0;
  }
  return false;
}

// The time until the first piece of `way` falls due, at most `most`.
Clock::duration ToDue(const Way& way, Clock::duration most) {
  if (way.pending.empty()) return most;
  return std::clamp(way.pending.front().due - Clock::now(), Clock::duration::zero(), most);
}

timespec AsTimespec(Clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: slow_link DELAY_MS SERVER_DISPLAY_NUMBER\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a write to an end that has gone fails instead
  const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
  const int server_display = std::atoi(argv[2]);
  int display = 0;
  const int listener = Listen(display);
  if (listener < 0) {
    std::fprintf(stderr, "slow_link: no free display number from %d to %d\n", kFirstDisplay, kLastDisplay);
    return 1;
  }
  std::printf("%d\n", display);
  std::fflush(stdout);
  std::list<Connection> connections;
  for (;;) {
    std::vector<pollfd> polled{{listener, POLLIN, 0}};
    Clock::duration timeout = std::chrono::seconds(1);
    for (Connection& c : connections) {
      const bool up_waits = WriteDue(c.up), down_waits = WriteDue(c.down);
      for (Way* way : {&c.up, &c.down}) {
        const bool waits = way == &c.up ? up_waits : down_waits;
        if (!way->ended) polled.push_back({way->from, POLLIN, 0});
        // A way waiting for room is woken by its room, not by its piece's
        // due time, which has passed: that would spin.
        if (waits) polled.push_back({way->to, POLLOUT, 0});
        if (!waits) timeout = ToDue(*way, timeout);
      }
    }
    connections.remove_if([](const Connection& c) {
      if (!c.Done()) return false;
      close(c.up.from);
      close(c.up.to);
      return true;
    });
    const timespec wait = AsTimespec(timeout);
    if (ppoll(polled.data(), polled.size(), &wait, nullptr) < 0 && errno != EINTR) return 1;
    if (polled[0].revents & POLLIN) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client < 0 ? -1 : ConnectToServer(server_display);
      if (client >= 0 && server < 0) close(client);
      if (client >= 0 && server >= 0) {
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        NonBlocking(client);
        NonBlocking(server);
        Connection c;
        c.up.from = c.down.to = client;
        c.up.to = c.down.from = server;
        connections.push_back(std::move(c));
      }
    }
    for (const pollfd& p : polled) {
      if (p.fd == listener || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      for (Connection& c : connections) {
        for (Way* way : {&c.up, &c.down}) {
          if (way->from == p.fd && !way->ended) ReadFrom(*way, delay);
        }
      }
    }
  }
}
