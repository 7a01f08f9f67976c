// The game's window on X: its caption, its frame and monitors, and presses at their own positions.
#include "platform/sdl/x_window_of.h"
// Read as x_window_of.h reads Xlib: Xrender.h, which Xrandr.h brings in, has a Glyph too.
#define Font XlibFont
#define Glyph XlibGlyph
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#undef Font
#undef Glyph

#include "platform/sdl/x_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// How long to wait for the window manager to say what frame it will draw:
// one answers in a few milliseconds, and the window is not shown meanwhile.
constexpr std::chrono::milliseconds kFrameAnswerTimeout{500};
constexpr std::chrono::milliseconds kFramePoll{2};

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

bool WindowManagerRuns(Display* d) {
  return LongProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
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

// Where the latest X button press happened, in the window's pixels. SDL
// queues the X event itself just before the press it makes of it.
struct PressSeen {
  bool known = false;
  int x = 0, y = 0;
};
PressSeen last_press;

// Keeps the position of each X button press, drops the X events themselves
// (nothing else wants them, and each would wake the frame loop) and gives
// the position to the press SDL makes of it.
int TakePressPosition(void*, SDL_Event* e) {
  if (e->type == SDL_SYSWMEVENT) {
    const SDL_SysWMmsg* msg = e->syswm.msg;
    // X buttons 4 to 7 are the wheel's steps, which SDL makes no press of.
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == ButtonPress &&
        (msg->msg.x11.event.xbutton.button < 4 || msg->msg.x11.event.xbutton.button > 7)) {
      last_press = PressSeen{true, msg->msg.x11.event.xbutton.x, msg->msg.x11.event.xbutton.y};
    }
    return 0;
  }
  if (e->type == SDL_MOUSEBUTTONDOWN && last_press.known) {
    e->button.x = last_press.x;
    e->button.y = last_press.y;
    last_press.known = false;
  }
  return 1;
}

}  // namespace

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

std::optional<FrameWidths> XFrameOf(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  if (!WindowManagerRuns(x->display)) return FrameWidths{};
  if (const std::optional<FrameWidths> known = FrameExtents(x->display, x->window)) return known;
  if (!WindowManagerSupports(x->display, "_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  RequestFrameExtents(x->display, x->window);
  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<FrameWidths> answer = FrameExtents(x->display, x->window)) return answer;
    std::this_thread::sleep_for(kFramePoll);
  }
  return std::nullopt;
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
