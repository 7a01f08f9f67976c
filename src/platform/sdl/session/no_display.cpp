// Why the game found no display: a server that refused it, one with every output off, a dead socket, too few
// descriptors, or no session at all.
#include "platform/sdl/session/no_display.h"

#include "platform/echoed.h"
#include "platform/sdl/session/descriptors.h"
#include "platform/sdl/session/session_variable.h"
#include "platform/text.h"

// Xlib's font and glyph ids are renamed while its headers are read, as in
// x11/window_of.h: the game's text has a Font and a Glyph of its own.
#define Font XlibFont
#define Glyph XlibGlyph
#include <SDL_syswm.h>
#undef Font
#undef Glyph
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Why nothing answers on the Wayland socket WAYLAND_DISPLAY names.
std::string WaylandSocketFault(const std::string& name) {
  std::string path = name;
  if (path.front() != '/') {
    const char* runtime = SessionVariable("XDG_RUNTIME_DIR");
    if (!runtime) return "XDG_RUNTIME_DIR is not set";
    path = std::string(runtime) + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "the socket's path is too long";
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::strerror(errno);
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int why = errno;
  close(fd);
  // The path is shorter than a socket's path may be, and is repeated whole.
  return connected ? std::string("it took the connection, then failed")
                   : Echoed(path, sizeof address.sun_path) + ": " + std::strerror(why);
}

// What to do when the X server refused the connection for `reason`: the
// advice for its cookie, unless the reason says otherwise.
struct RefusalAdvice {
  const char* reason;
  const char* advice;
};
constexpr RefusalAdvice kRefusalAdvice[] = {
    {"Maximum number of clients reached", "close some of the programs on that display, then start the game again"},
};

std::string AdviceFor(const std::string& reason) {
  for (const RefusalAdvice& r : kRefusalAdvice) {
    if (reason.starts_with(r.reason)) return r.advice;
  }
  return "start the game as the desktop's own user, or with its XAUTHORITY";
}

}  // namespace

std::string FirstLine(const std::string& said) {
  std::string line;
  for (std::size_t i = 0; i < said.size();) {
    const Utf8Step step = DecodeUtf8At(said, i);
    const std::string_view bytes = std::string_view(said).substr(i, step.length);
    i += step.length;
    if (step.ch == U'\n') {
      if (line.find_first_not_of(' ') != std::string::npos) break;
      line.clear();  // a line of nothing to read
    } else if (step.ch && !ActsOnTheTerminal(*step.ch)) {
      line += bytes;
    }
  }
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

bool NoSession() {
  return !SessionVariable("SDL_VIDEODRIVER") && !SessionVariable("DISPLAY") && !SessionVariable("WAYLAND_DISPLAY");
}

bool ShowsNothing(const char* driver) {
  // SDL takes a driver's name in any case.
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool WithStderrKept(const std::function<bool()>& start, std::string& said) {
  // The original stderr is held meanwhile: one descriptor the start may need
  // where there are hardly enough.
  if (FreeDescriptors() < DescriptorsNeeded() + 1) return start();
  const int saved = dup(STDERR_FILENO);
  const int kept = saved >= 0 ? memfd_create("rokumasu-stderr", MFD_CLOEXEC) : -1;
  if (kept < 0) {
    if (saved >= 0) close(saved);
    return start();
  }
  std::fflush(stderr);
  dup2(kept, STDERR_FILENO);
  close(kept);
  const bool started = start();
  std::fflush(stderr);
  lseek(STDERR_FILENO, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(STDERR_FILENO, buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  dup2(saved, STDERR_FILENO);
  close(saved);
  return started;
}

void PassOn(const std::string& said) {
  if (said.empty()) return;
  std::fwrite(said.data(), 1, said.size(), stderr);
  std::fflush(stderr);
}

// The session's variables are repeated as the player gave them, quoted and
// cut as a command line's values are: they may hold anything.
std::string NoDisplayLine(const std::string& said, const std::string& why) {
  if (const char* driver = SessionVariable("SDL_VIDEODRIVER")) {
    const std::string chosen = "no display found (SDL_VIDEODRIVER=" + Echoed(driver);
    if (ShowsNothing(driver)) return chosen + " shows no window)";
    // SDL's error begins with the name as it was given, which the line has
    // given once already, quoted.
    const std::string_view rest = std::string_view(why).starts_with(driver)
                                      ? std::string_view(why).substr(std::strlen(driver))
                                      : std::string_view(why);
    return chosen + ": " + FirstLine(std::string(rest)) + ")";
  }
  const char* x = SessionVariable("DISPLAY");
  const char* wayland = SessionVariable("WAYLAND_DISPLAY");
  if (!x && !wayland) {
    return "no display found: neither DISPLAY (X) nor WAYLAND_DISPLAY (Wayland) is set; start the game from a "
           "desktop session";
  }
  if (x) {
    const std::string display = Echoed(x);
    if (const std::string reason = FirstLine(said); !reason.empty()) {
      return "the X server at DISPLAY " + display + " refused the connection (" + reason + "); " + AdviceFor(reason);
    }
    if (!wayland) return "no X server answers at DISPLAY " + display + "; start the game from a desktop session";
  }
  return "no Wayland compositor answers at WAYLAND_DISPLAY " + Echoed(wayland) + " (" + WaylandSocketFault(wayland) +
         ")" + (x ? ", nor an X server at DISPLAY " + Echoed(x) : std::string()) +
         "; start the game from a desktop session";
}

std::string NoWindowLine(const std::string& why) { return "cannot open the window: " + why; }

std::string LostDisplayLine(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return {};
  const int why = wl_display_get_error(info.info.wl.display);
  if (why == 0) return {};
  const char* name = SessionVariable("WAYLAND_DISPLAY");
  return std::string("lost the Wayland compositor") + (name ? " at WAYLAND_DISPLAY " + Echoed(name) : "") + " (" +
         std::strerror(why) + "); the game cannot go on without it";
}
