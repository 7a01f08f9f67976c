// Watches an X server from a connection of its own for what a player sees of
// a program started on it: when its window was mapped and when each whole
// picture of it reached the screen. scripts/measure runs it on the X server
// itself, so that the moments are those of the server however far away the
// program measured is. It prints on stdout, one line each, the wall clock in
// ms as the tick trace gives it:
//   ready                          once it is watching
//   map <wall ms> <window>         a window on the root was mapped
//   frame <wall ms> <window> <n>   the server had drawn over every pixel of
//                                  the window once more since it was mapped,
//                                  for the n-th time
// A window's drawing is followed through the DAMAGE extension, one rectangle
// for each drawing request; a picture is whole when the rectangles since the
// last whole one cover the window.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double WallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// What a window has had drawn over since its last whole picture.
struct Watched {
  Damage damage = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> drawn;  // one for each pixel drawn over
  long covered = 0;
  int pictures = 0;
  bool mapped = false;

  void Reset(int w, int h) {
    width = w;
    height = h;
    drawn.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    covered = 0;
  }

  // Marks a drawn rectangle; true when the window is covered whole by now.
  bool Draw(int x0, int y0, int w, int h) {
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
        unsigned char& cell =
            drawn[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        covered += cell == 0;
        cell = 1;
      }
    }
    return width > 0 && covered == static_cast<long>(width) * height;
  }
};

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "screen_watch: no X display\n");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
    std::fprintf(stderr, "screen_watch: the X server has no DAMAGE extension\n");
    return 1;
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(d, &major, &minor);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("ready\n");
  std::map<Window, Watched> windows;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    const double now = WallMs();
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      Watched& w = windows[e.xcreatewindow.window];
      w.Reset(e.xcreatewindow.width, e.xcreatewindow.height);
      w.damage = XDamageCreate(d, e.xcreatewindow.window, XDamageReportRawRectangles);
    } else if (e.type == ConfigureNotify && windows.count(e.xconfigure.window)) {
      Watched& w = windows[e.xconfigure.window];
      if (w.width != e.xconfigure.width || w.height != e.xconfigure.height)
        w.Reset(e.xconfigure.width, e.xconfigure.height);
    } else if (e.type == MapNotify && windows.count(e.xmap.window)) {
      Watched& w = windows[e.xmap.window];
      if (!w.mapped) std::printf("map %.3f %lu\n", now, e.xmap.window);
      w.mapped = true;
    } else if (e.type == DestroyNotify) {
      windows.erase(e.xdestroywindow.window);  // its damage goes with it
    } else if (e.type == damage_event + XDamageNotify) {
      const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
      const auto it = windows.find(n.drawable);
      if (it == windows.end() || !it->second.mapped) continue;
      Watched& w = it->second;
      if (w.Draw(n.area.x, n.area.y, n.area.width, n.area.height)) {
        std::printf("frame %.3f %lu %d\n", now, n.drawable, ++w.pictures);
        w.Reset(w.width, w.height);
      }
    }
  }
}
