// The game's window on X: its caption, its frame and monitors, presses at their own positions, and pixels in the
// window's own format.
// Xlib's font and glyph ids are renamed: the game has a Font and a Glyph of
// its own, which this file's header brings in.
#define Font XlibFont
#define Glyph XlibGlyph
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#undef Font
#undef Glyph

#include "platform/sdl/x_window.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// How long to wait for the window manager to say what frame it will draw:
// one answers in a few milliseconds, and the window is not shown meanwhile.
constexpr std::chrono::milliseconds kFrameAnswerTimeout{500};
constexpr std::chrono::milliseconds kFramePoll{2};

struct XWindowOf {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<XWindowOf> XWindowFor(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindowOf{info.info.x11.display, info.info.x11.window};
}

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

bool OnX() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, "x11") == 0;
}

// The SDL format of pixels of `bits` bits with these channel masks. A format
// whose spare bits SDL only knows as alpha (a depth-30 screen's two top
// bits) is taken as that: X ignores the bits beyond the screen's depth.
Uint32 PixelFormatOf(int bits, unsigned long red, unsigned long green, unsigned long blue) {
  const auto r = static_cast<Uint32>(red), g = static_cast<Uint32>(green), b = static_cast<Uint32>(blue);
  const Uint32 format = SDL_MasksToPixelFormatEnum(bits, r, g, b, 0);
  if (format != SDL_PIXELFORMAT_UNKNOWN || bits != 32) return format;
  return SDL_MasksToPixelFormatEnum(bits, r, g, b, ~(r | g | b));
}

}  // namespace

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

struct XImagePixels::Impl {
  Display* display = nullptr;
  Window window = 0;
  SDL_Window* sdl_window = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  SDL_Surface* surface = nullptr;

  ~Impl() {
    Drop();
    if (gc) XFreeGC(display, gc);
  }

  void Drop() {
    if (surface) SDL_FreeSurface(surface);
    if (image) XDestroyImage(image);  // frees the pixels too
    surface = nullptr;
    image = nullptr;
  }

  // An image of w × h in the window's format, and an SDL view of its pixels.
  bool Make(int w, int h, std::string& error) {
    Drop();
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                         static_cast<unsigned>(h), 32, 0);
    if (!image) return Fail(error, "no image of the window's format");
    image->data =
        static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), static_cast<std::size_t>(h)));
    const bool host_order = (std::endian::native == std::endian::little) == (image->byte_order == LSBFirst);
    const Uint32 format =
        host_order ? PixelFormatOf(image->bits_per_pixel, image->red_mask, image->green_mask, image->blue_mask)
                   : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    if (!image->data || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
      return Fail(error, "the screen's pixels (depth " + std::to_string(depth) + ", " +
                             std::to_string(image->bits_per_pixel) +
                             " bits per pixel) are in no format the game can draw in");
    }
    surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->data, w, h, image->bits_per_pixel, image->bytes_per_line, format);
    return surface != nullptr || Fail(error, SDL_GetError());
  }

  bool Fail(std::string& error, const std::string& why) {
    error = "cannot draw on this screen: " + why;
    Drop();
    return false;
  }
};

XImagePixels::XImagePixels(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XImagePixels::~XImagePixels() = default;

std::unique_ptr<XImagePixels> XImagePixels::For(SDL_Window* window, std::string& error) {
  error = std::string("cannot draw on this screen: ") + SDL_GetError();
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->display = x->display;
  impl->window = x->window;
  impl->sdl_window = window;
  XWindowAttributes a;
  if (!XGetWindowAttributes(impl->display, impl->window, &a)) return nullptr;
  if (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) {
    error = "cannot draw on this screen: its colours are not true colour (depth " + std::to_string(a.depth) + ")";
    return nullptr;
  }
  impl->visual = a.visual;
  impl->depth = a.depth;
  impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
  if (!impl->gc || !impl->Make(a.width, a.height, error)) return nullptr;
  return std::unique_ptr<XImagePixels>(new XImagePixels(std::move(impl)));
}

SDL_Surface* XImagePixels::Pixels() {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->sdl_window, &w, &h);
  std::string error;
  if (!impl_->surface || impl_->surface->w != w || impl_->surface->h != h) impl_->Make(w, h, error);
  return impl_->surface;
}

void XImagePixels::Show(std::span<const SDL_Rect> rects) {
  if (!impl_->image) return;
  for (const SDL_Rect& r : rects) {
    XPutImage(impl_->display, impl_->window, impl_->gc, impl_->image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
              static_cast<unsigned>(r.h));
  }
  XFlush(impl_->display);
}
