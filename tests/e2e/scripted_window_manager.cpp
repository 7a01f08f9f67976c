// A window manager for the tests, whose ways are chosen on its command line: the ways of real window managers that
// the game's centring has to cope with, one at a time, without the rest of what a real one does.
//
//   --frame L,R,T,B        the frame drawn around each window (widths of its left, right, top and bottom); 0,0,0,0
//                          by default
//   --no-reparent          shows each window on the root itself, framed or not in X's tree
//   --ewmh                 says it runs as EWMH asks (_NET_SUPPORTING_WM_CHECK), lists _NET_FRAME_EXTENTS and
//                          _NET_REQUEST_FRAME_EXTENTS, answers the request and keeps each window's _NET_FRAME_EXTENTS
//   --first-answer L,R,T,B answers the request with these widths, and tells the frame's own only once the window is
//                          shown
//   --extents-after MS     tells a shown window's frame only this long after showing it
//   --map-after MS         shows a window only this long after it asked to be shown
//   --ignore-moves         leaves a shown window where it is when it asks to move
//   --moves-place-client   takes a move of a shown window as the client area's place, not the frame's
//
// A window's first place, and a move, put the frame's top-left where the window asked to be (ICCCM's NorthWest
// gravity), unless told otherwise. It counts on the root, in _ROKUMASU_MOVES_ASKED, the moves a shown window asked
// for, and prints "ready" on stdout once it manages the screen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Widths {
  long left = 0, right = 0, top = 0, bottom = 0;
};

struct Ways {
  Widths frame;
  bool reparent = true;
  bool ewmh = false;
  std::optional<Widths> first_answer;
  std::chrono::milliseconds extents_after{0};
  std::chrono::milliseconds map_after{0};
  bool ignore_moves = false;
  bool moves_place_client = false;
};

// One window the manager looks after: its frame (0 when it is shown on the root), and what is still to be done.
struct Managed {
  Window frame = 0;
  bool shown = false;
  std::optional<Clock::time_point> show_at;
  std::optional<Clock::time_point> tell_extents_at;
};

bool ReadWidths(const char* text, Widths& w) {
  return text && std::sscanf(text, "%ld,%ld,%ld,%ld", &w.left, &w.right, &w.top, &w.bottom) == 4;
}

std::optional<Ways> ReadWays(int argc, char** argv) {
  Ways ways;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--frame" && ReadWidths(value, ways.frame)) {
      ++i;
    } else if (arg == "--no-reparent") {
      ways.reparent = false;
    } else if (arg == "--ewmh") {
      ways.ewmh = true;
    } else if (arg == "--first-answer" && ReadWidths(value, ways.first_answer.emplace())) {
      ++i;
    } else if (arg == "--extents-after" && value) {
      ways.extents_after = std::chrono::milliseconds(std::atol(argv[++i]));
    } else if (arg == "--map-after" && value) {
      ways.map_after = std::chrono::milliseconds(std::atol(argv[++i]));
    } else if (arg == "--ignore-moves") {
      ways.ignore_moves = true;
    } else if (arg == "--moves-place-client") {
      ways.moves_place_client = true;
    } else {
      std::fprintf(stderr, "scripted_window_manager: what is %s?\n", argv[i]);
      return std::nullopt;
    }
  }
  return ways;
}

class WindowManager {
 public:
  WindowManager(Display* d, const Ways& ways) : d_(d), ways_(ways), root_(DefaultRootWindow(d)) {}

  bool TakeTheScreen() {
    XSelectInput(d_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d_, False);
    if (taken_by_another_) return false;
    if (ways_.ewmh) SayItRuns();
    XSync(d_, False);
    return true;
  }

  // Handles the server's events and what falls due, for ever.
  void Run() {
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        Handle(e);
      }
      DoWhatFellDue();
      XFlush(d_);
      // What Xlib read while the due work waited for a reply lies in its
      // queue, not on the socket: the socket is waited on only once that is
      // handled.
      if (XQLength(d_) > 0) continue;
      pollfd in{.fd = ConnectionNumber(d_), .events = POLLIN, .revents = 0};
      poll(&in, 1, TimeToNext());
    }
  }

  static inline bool taken_by_another_ = false;

 private:
  Atom AtomNamed(const char* name) { return XInternAtom(d_, name, False); }

  void SayItRuns() {
    const Window check = XCreateSimpleWindow(d_, root_, -10, -10, 1, 1, 0, 0, 0);
    XChangeProperty(d_, root_, AtomNamed("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d_, check, AtomNamed("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    const Atom supported[] = {AtomNamed("_NET_SUPPORTED"), AtomNamed("_NET_FRAME_EXTENTS"),
                              AtomNamed("_NET_REQUEST_FRAME_EXTENTS")};
    XChangeProperty(d_, root_, AtomNamed("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 3);
  }

  void SetExtents(Window w, const Widths& f) {
    const long v[4] = {f.left, f.right, f.top, f.bottom};
    XChangeProperty(d_, w, AtomNamed("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(v), 4);
  }

  void Handle(XEvent& e) {
    switch (e.type) {
      case MapRequest:
        OnMapRequest(e.xmaprequest.window);
        break;
      case ConfigureRequest:
        OnConfigureRequest(e.xconfigurerequest);
        break;
      case ClientMessage:
        if (ways_.ewmh && e.xclient.message_type == AtomNamed("_NET_REQUEST_FRAME_EXTENTS"))
          SetExtents(e.xclient.window, ways_.first_answer.value_or(ways_.frame));
        break;
      case UnmapNotify:
        OnUnmap(e.xunmap.window);
        break;
      case DestroyNotify:
        OnDestroyed(e.xdestroywindow.window);
        break;
      default:
        break;
    }
  }

  void OnMapRequest(Window w) {
    Managed& m = managed_[w];
    if (m.shown || m.show_at) return;
    m.show_at = Clock::now() + ways_.map_after;
  }

  // A window's frame and client area where it asked to be: the frame's top-left at its place.
  void Show(Window w, Managed& m) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a)) {
      managed_.erase(w);
      return;
    }
    const Widths& f = ways_.frame;
    if (ways_.reparent) {
      m.frame = XCreateSimpleWindow(d_, root_, a.x, a.y, static_cast<unsigned>(f.left + a.width + f.right),
                                    static_cast<unsigned>(f.top + a.height + f.bottom), 0, 0, 0x404040);
      XSelectInput(d_, m.frame, SubstructureRedirectMask | SubstructureNotifyMask);
      XAddToSaveSet(d_, w);
      XReparentWindow(d_, w, m.frame, static_cast<int>(f.left), static_cast<int>(f.top));
      XMapWindow(d_, w);
      XMapWindow(d_, m.frame);
    } else {
      XMoveWindow(d_, w, a.x + static_cast<int>(f.left), a.y + static_cast<int>(f.top));
      XMapWindow(d_, w);
    }
    m.shown = true;
    if (ways_.ewmh) {
      if (ways_.extents_after.count() == 0 && !ways_.first_answer) {
        SetExtents(w, f);
      } else {
        m.tell_extents_at = Clock::now() + ways_.extents_after;
      }
    }
  }

  void OnConfigureRequest(const XConfigureRequestEvent& r) {
    auto it = managed_.find(r.window);
    const bool shown = it != managed_.end() && it->second.shown;
    XWindowChanges c{};
    c.width = r.width;
    c.height = r.height;
    c.border_width = r.border_width;
    c.sibling = r.above;
    c.stack_mode = r.detail;
    unsigned long mask = r.value_mask & (CWWidth | CWHeight | CWBorderWidth);
    if (!shown) {
      c.x = r.x;
      c.y = r.y;
      mask |= r.value_mask & (CWX | CWY);
      XConfigureWindow(d_, r.window, static_cast<unsigned>(mask), &c);
      return;
    }
    Managed& m = it->second;
    const Widths& f = ways_.frame;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, r.window, &a)) return;
    if (mask) XConfigureWindow(d_, r.window, static_cast<unsigned>(mask), &c);
    const int width = (r.value_mask & CWWidth) ? r.width : a.width;
    const int height = (r.value_mask & CWHeight) ? r.height : a.height;
    // Where the frame's top-left goes, or stays.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d_, r.window, root_, 0, 0, &x, &y, &child);
    x -= static_cast<int>(f.left);
    y -= static_cast<int>(f.top);
    if (r.value_mask & (CWX | CWY)) CountMoveAsked();
    if (!ways_.ignore_moves && (r.value_mask & (CWX | CWY))) {
      const int to_x = (r.value_mask & CWX) ? r.x : x, to_y = (r.value_mask & CWY) ? r.y : y;
      x = ways_.moves_place_client ? to_x - static_cast<int>(f.left) : to_x;
      y = ways_.moves_place_client ? to_y - static_cast<int>(f.top) : to_y;
    }
    if (m.frame) {
      XMoveResizeWindow(d_, m.frame, x, y, static_cast<unsigned>(f.left + width + f.right),
                        static_cast<unsigned>(f.top + height + f.bottom));
    } else {
      XMoveWindow(d_, r.window, x + static_cast<int>(f.left), y + static_cast<int>(f.top));
    }
    TellPlace(r.window, x + static_cast<int>(f.left), y + static_cast<int>(f.top), width, height);
  }

  void CountMoveAsked() {
    const long count = ++moves_asked_;
    XChangeProperty(d_, root_, AtomNamed("_ROKUMASU_MOVES_ASKED"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&count), 1);
  }

  // The synthetic ConfigureNotify ICCCM asks for: the client area's place on the root.
  void TellPlace(Window w, int x, int y, int width, int height) {
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = w;
    e.xconfigure.window = w;
    e.xconfigure.x = x;
    e.xconfigure.y = y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    XSendEvent(d_, w, False, StructureNotifyMask, &e);
  }

  void OnUnmap(Window w) {
    auto it = managed_.find(w);
    if (it == managed_.end() || !it->second.shown) return;
    if (it->second.frame) XDestroyWindow(d_, it->second.frame);
    managed_.erase(it);
  }

  void OnDestroyed(Window w) {
    auto it = managed_.find(w);
    if (it == managed_.end()) return;
    if (it->second.frame) XDestroyWindow(d_, it->second.frame);
    managed_.erase(it);
  }

  void DoWhatFellDue() {
    const Clock::time_point now = Clock::now();
    for (auto it = managed_.begin(); it != managed_.end();) {
      const Window w = it->first;
      Managed& m = it->second;
      ++it;  // Show may forget a window that has gone
      if (m.show_at && *m.show_at <= now) {
        m.show_at.reset();
        Show(w, m);
      } else if (m.tell_extents_at && *m.tell_extents_at <= now) {
        m.tell_extents_at.reset();
        SetExtents(w, ways_.frame);
      }
    }
  }

  int TimeToNext() const {
    std::optional<Clock::time_point> next;
    for (const auto& [w, m] : managed_) {
      for (const std::optional<Clock::time_point>& at : {m.show_at, m.tell_extents_at}) {
        if (at && (!next || *at < *next)) next = at;
      }
    }
    if (!next) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left) + 1;
  }

  Display* d_;
  Ways ways_;
  Window root_;
  std::map<Window, Managed> managed_;
  long moves_asked_ = 0;
};

// Another window manager holds the root's redirection (its ChangeWindowAttributes refused); any other error is
// about a window that went away meanwhile.
int OnError(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess && e->request_code == X_ChangeWindowAttributes)
    WindowManager::taken_by_another_ = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Ways> ways = ReadWays(argc, argv);
  if (!ways) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "scripted_window_manager: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(OnError);
  WindowManager manager(d, *ways);
  if (!manager.TakeTheScreen()) {
    std::fprintf(stderr, "scripted_window_manager: another window manager runs\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  manager.Run();
}
