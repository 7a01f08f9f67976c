// The game's window on X: its caption, its frame and monitors, and presses at their own positions.
#include "platform/sdl/x11/window_of.h"
// Read as window_of.h reads Xlib: Xrender.h, which Xrandr.h brings in, has a Glyph too.
#define Font XlibFont
#define Glyph XlibGlyph
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#undef Font
#undef Glyph

#include "platform/sdl/x11/window.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/desktop.h"

namespace {

// How long to wait for the window manager to say what frame it will draw
// around the window before it is shown: one that answers does so in a few
// milliseconds, more on a loaded machine, and one that lists the request but
// answers only once the window is shown (fluxbox) costs the start this much,
// once. One that does not list it may answer all the same (i3), at once.
constexpr std::chrono::milliseconds kFrameAnswerTimeout{200};
constexpr std::chrono::milliseconds kUnlistedAnswerTimeout{20};
// How long, once the window is shown, the window manager may take to frame it.
constexpr std::chrono::milliseconds kFramingTimeout{500};
constexpr std::chrono::milliseconds kFramePoll{2};
// How long a window must stay in one place to have been placed: a window
// manager may show a frame at one place and move it to another at once.
constexpr std::chrono::milliseconds kSettled{20};

// The 32-bit items of a property of `type`; empty when it is not set.
std::vector<long> LongProperty(Display* d, Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format, &items, &after,
                         &data) == Success &&
      data && actual == type && format == 32) {
    const auto* longs = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items out as longs
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

// One that says so as EWMH asks, or one that does not (twm) but redirects
// what its clients ask of their windows, as every window manager does.
bool WindowManagerRuns(Display* d) {
  if (LongProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1) return true;
  XWindowAttributes root;
  return XGetWindowAttributes(d, DefaultRootWindow(d), &root) && (root.all_event_masks & SubstructureRedirectMask);
}

bool WindowManagerSupports(Display* d, const char* name) {
  const std::vector<long> supported = LongProperty(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM);
  const auto atom = static_cast<long>(XInternAtom(d, name, False));
  return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

std::optional<FrameWidths> FrameExtents(Display* d, Window w) {
  const std::vector<long> v = LongProperty(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (v.size() != 4) return std::nullopt;
  return FrameWidths{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
}

bool IsShown(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The frame a reparenting window manager has put `w` into: the widths
// between its client area and the outer edges of its ancestor just below the
// root. Nothing while `w` is not shown. Such a window manager puts a window
// into its frame before it shows it: one shown on the root itself has no
// frame in X, and none is waited for (a Wayland compositor's X server, whose
// compositor draws the frame outside X and places the window itself).
std::optional<FrameWidths> FrameFromTree(Display* d, Window w) {
  Window root = 0, top = w;
  for (;;) {
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, top, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root) break;
    top = parent;
  }
  if (!IsShown(d, w)) return std::nullopt;
  if (top == w) return FrameWidths{};
  XWindowAttributes outer, inner;
  if (!XGetWindowAttributes(d, top, &outer) || !XGetWindowAttributes(d, w, &inner)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child)) return std::nullopt;
  // A window's place is that of its border's outer corner; its size leaves the border out.
  const int outer_right = outer.x + outer.width + 2 * outer.border_width;
  const int outer_bottom = outer.y + outer.height + 2 * outer.border_width;
  return FrameWidths{x - outer.x, outer_right - (x + inner.width), y - outer.y, outer_bottom - (y + inner.height)};
}

// Polls `read` until it gives something or `timeout` has passed.
template <typename Read>
auto WaitFor(std::chrono::milliseconds timeout, Read read) -> decltype(read()) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto known = read()) return known;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kFramePoll);
  }
}

void RequestFrameExtents(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  e.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

std::vector<MonitorArea> MonitorsOf(Display* d) {
  std::vector<MonitorArea> monitors;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &event_base, &error_base) || !XRRQueryVersion(d, &major, &minor) ||
      major * 100 + minor < 105) {
    return monitors;  // monitors came with RandR 1.5
  }
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = info[i];
    monitors.push_back(MonitorArea{Rect{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0});
  }
  if (info) XRRFreeMonitors(info);
  return monitors;
}

std::optional<ScreenPoint> PointerOf(Display* d) {
  Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask)) return std::nullopt;
  return ScreenPoint{x, y};
}

// The window whose frame is followed once shown, and whether the window
// manager has framed it anew or changed the frame it tells since asked.
struct FrameFollowed {
  Window window = 0;
  Atom extents = 0;
  bool changed = false;
};
FrameFollowed followed;

bool SaysFrameChanged(const XEvent& e) {
  if (!followed.window) return false;
  if (e.type == ReparentNotify) return e.xreparent.window == followed.window;
  return e.type == PropertyNotify && e.xproperty.window == followed.window && e.xproperty.atom == followed.extents;
}

// Where the latest X button press happened, in the window's pixels. SDL
// queues the X event itself just before the press it makes of it.
struct PressSeen {
  bool known = false;
  int x = 0, y = 0;
};
PressSeen last_press;

// Keeps the position of each X button press and notes a change of the
// followed frame; drops the X events themselves (nothing else wants them,
// and each would wake the frame loop) but those of a change of the frame,
// and gives the position to the press SDL makes of it.
int TakePressPosition(void*, SDL_Event* e) {
  if (e->type == SDL_SYSWMEVENT) {
    const SDL_SysWMmsg* msg = e->syswm.msg;
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = msg->msg.x11.event;
    // X buttons 4 to 7 are the wheel's steps, which SDL makes no press of.
    if (x.type == ButtonPress && (x.xbutton.button < 4 || x.xbutton.button > 7))
      last_press = PressSeen{true, x.xbutton.x, x.xbutton.y};
    if (!SaysFrameChanged(x)) return 0;
    followed.changed = true;
    return 1;
  }
  if (e->type == SDL_MOUSEBUTTONDOWN && last_press.known) {
    e->button.x = last_press.x;
    e->button.y = last_press.y;
    last_press.known = false;
  }
  return 1;
}

}  // namespace

std::optional<ScreenPoint> XClientPlace(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  ScreenPoint p;
  Window child = 0;
  if (!XTranslateCoordinates(x->display, x->window, DefaultRootWindow(x->display), 0, 0, &p.x, &p.y, &child))
    return std::nullopt;
  return p;
}

bool OnX() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, "x11") == 0;
}

void SetXCaption(SDL_Window* window, const std::string& caption) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return;
  Xutf8SetWMProperties(x->display, x->window, caption.c_str(), caption.c_str(), nullptr, 0, nullptr, nullptr, nullptr);
  XChangeProperty(x->display, x->window, XInternAtom(x->display, "_NET_WM_ICON_NAME", False),
                  XInternAtom(x->display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
  XFlush(x->display);
}

namespace {
// _MOTIF_WM_HINTS as Motif's window managers first read it: which of its
// fields are given, then the functions and the decorations asked for.
enum MotifHints : long { kGivesFunctions = 1 << 0, kGivesDecorations = 1 << 1 };
enum MotifFunctions : long { kMoves = 1 << 2, kMinimises = 1 << 3, kCloses = 1 << 5 };
enum MotifDecorations : long { kBorder = 1 << 1, kTitle = 1 << 3, kMenu = 1 << 4, kMinimiseButton = 1 << 5 };
}  // namespace

void SetXDecorations(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return;
  const long hints[5] = {kGivesFunctions | kGivesDecorations, kMoves | kMinimises | kCloses,
                         kBorder | kTitle | kMenu | kMinimiseButton, 0, 0};
  const Atom motif = XInternAtom(x->display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(x->display, x->window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(x->display);
}

std::optional<FrameWidths> XFrameOf(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  if (!WindowManagerRuns(x->display)) return FrameWidths{};
  if (const std::optional<FrameWidths> known = FrameExtents(x->display, x->window)) return known;
  RequestFrameExtents(x->display, x->window);
  const bool listed = WindowManagerSupports(x->display, "_NET_REQUEST_FRAME_EXTENTS");
  return WaitFor(listed ? kFrameAnswerTimeout : kUnlistedAnswerTimeout,
                 [&x] { return FrameExtents(x->display, x->window); });
}

std::optional<FrameWidths> XFrameOnceShown(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  if (!WindowManagerRuns(x->display)) return FrameWidths{};
  // A window manager that keeps _NET_FRAME_EXTENTS says what it drew there,
  // shadows and all left out; the others' frame is the window around ours.
  // Either counts once the window is on the screen: a window manager may
  // set the extents before it has placed the frame (kwin).
  if (WindowManagerSupports(x->display, "_NET_FRAME_EXTENTS")) {
    return WaitFor(kFramingTimeout, [&x]() -> std::optional<FrameWidths> {
      return IsShown(x->display, x->window) ? FrameExtents(x->display, x->window) : std::nullopt;
    });
  }
  return WaitFor(kFramingTimeout, [&x] { return FrameFromTree(x->display, x->window); });
}

void FollowXFrame(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return;
  followed = FrameFollowed{x->window, XInternAtom(x->display, "_NET_FRAME_EXTENTS", False), false};
}

bool XFrameChangeSeen() { return std::exchange(followed.changed, false); }

std::optional<FrameWidths> XFrameNow(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x || !IsShown(x->display, x->window)) return std::nullopt;
  if (const std::optional<FrameWidths> told = FrameExtents(x->display, x->window)) return told;
  return FrameFromTree(x->display, x->window);
}

bool XWindowGone(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  XWindowAttributes a;
  return x && !XGetWindowAttributes(x->display, x->window, &a);  // the BadWindow it may bring is not said again
}

void XMoveClient(SDL_Window* window, ScreenPoint to) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return;
  XMoveWindow(x->display, x->window, to.x, to.y);
  XFlush(x->display);
}

std::optional<ScreenPoint> XSettledClientPlace(SDL_Window* window, std::optional<ScreenPoint> moved_from) {
  std::optional<ScreenPoint> last = XClientPlace(window);
  if (!last) return std::nullopt;
  auto settled_since = std::chrono::steady_clock::now();
  const auto deadline = settled_since + kFramingTimeout;
  bool moved = !moved_from || *last != *moved_from;
  for (;;) {
    std::this_thread::sleep_for(kFramePoll);
    const std::optional<ScreenPoint> now = XClientPlace(window);
    const auto time = std::chrono::steady_clock::now();
    if (!now) return last;
    if (*now != *last) settled_since = time;
    moved = moved || *now != *moved_from;
    last = now;
    if ((moved && time - settled_since >= kSettled) || time >= deadline) return last;
  }
}

namespace {

// `value` (0 to 255) in the bits of `mask`.
unsigned long InMask(std::uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

// The icon's opaque pixels in the window's own format; the transparent ones
// are left to the mask.
Pixmap IconPixmap(Display* d, Window w, const XWindowAttributes& a, const std::vector<std::uint32_t>& icon) {
  XImage* image = XCreateImage(d, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0, nullptr, kWindowIconSide,
                               kWindowIconSide, 32, 0);
  if (!image) return 0;
  image->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image->bytes_per_line), static_cast<std::size_t>(kWindowIconSide)));
  Pixmap pixmap = 0;
  if (image->data) {
    for (int y = 0; y < kWindowIconSide; ++y) {
      for (int x = 0; x < kWindowIconSide; ++x) {
        const std::uint32_t p = icon[static_cast<std::size_t>(y * kWindowIconSide + x)];
        XPutPixel(image, x, y,
                  InMask((p >> 16) & 0xFF, a.visual->red_mask) | InMask((p >> 8) & 0xFF, a.visual->green_mask) |
                      InMask(p & 0xFF, a.visual->blue_mask));
      }
    }
    pixmap = XCreatePixmap(d, w, kWindowIconSide, kWindowIconSide, static_cast<unsigned>(a.depth));
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, kWindowIconSide, kWindowIconSide);
    XFreeGC(d, gc);
  }
  XDestroyImage(image);  // frees the pixels too
  return pixmap;
}

// One bit per pixel, set where the icon is opaque, rows padded to whole
// bytes with the first pixel in the lowest bit, as XCreateBitmapFromData takes them.
Pixmap IconMask(Display* d, Window w, const std::vector<std::uint32_t>& icon) {
  constexpr int kRowBytes = (kWindowIconSide + 7) / 8;
  std::vector<char> bits(kRowBytes * kWindowIconSide, 0);
  for (int y = 0; y < kWindowIconSide; ++y) {
    for (int x = 0; x < kWindowIconSide; ++x) {
      if (icon[static_cast<std::size_t>(y * kWindowIconSide + x)] >> 24 >= 0x80)
        bits[static_cast<std::size_t>(y * kRowBytes + x / 8)] |= static_cast<char>(1 << (x % 8));
    }
  }
  return XCreateBitmapFromData(d, w, bits.data(), kWindowIconSide, kWindowIconSide);
}

}  // namespace

void SetXClassAndIcon(SDL_Window* window, const std::string& app_id, const std::vector<std::uint32_t>& icon) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return;
  Display* d = x->display;
  // The instance keeps the name SDL gave it, the program's own.
  XClassHint had{};
  const bool has_class = XGetClassHint(d, x->window, &had) != 0;
  std::string instance = has_class && had.res_name ? had.res_name : app_id;
  if (has_class) {
    XFree(had.res_name);
    XFree(had.res_class);
  }
  std::string app_class = app_id;
  XClassHint hint{instance.data(), app_class.data()};
  XSetClassHint(d, x->window, &hint);

  XWindowAttributes a;
  if (icon.size() == static_cast<std::size_t>(kWindowIconSide * kWindowIconSide) &&
      XGetWindowAttributes(d, x->window, &a) && (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor)) {
    XWMHints* hints = XGetWMHints(d, x->window);
    if (!hints) hints = XAllocWMHints();
    if (hints) {
      // The pixmaps live as long as the game's connection to the server.
      hints->icon_pixmap = IconPixmap(d, x->window, a, icon);
      hints->icon_mask = IconMask(d, x->window, icon);
      if (hints->icon_pixmap && hints->icon_mask) hints->flags |= IconPixmapHint | IconMaskHint;
      XSetWMHints(d, x->window, hints);
      XFree(hints);
    }
  }
  XFlush(d);
}

std::optional<XScreenLayout> XLayoutOf(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  Display* d = x->display;
  const Rect screen{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  return XScreenLayout{screen, MonitorsOf(d), PointerOf(d)};
}

void TakePressPositionsFromX() {
  if (!OnX()) return;
  SDL_SetEventFilter(TakePressPosition, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
