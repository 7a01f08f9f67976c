// The game's window on X: press positions read from the X server's own events, and pixels in the window's own format.
#include "platform/x_window.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

namespace {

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
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == ButtonPress) {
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
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), static_cast<std::size_t>(h)));
    const bool host_order = (std::endian::native == std::endian::little) == (image->byte_order == LSBFirst);
    const Uint32 format =
        host_order ? PixelFormatOf(image->bits_per_pixel, image->red_mask, image->green_mask, image->blue_mask)
                   : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    if (!image->data || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
      return Fail(error, "the screen's pixels (depth " + std::to_string(depth) + ", " +
                             std::to_string(image->bits_per_pixel) + " bits per pixel) are in no format the game can draw in");
    }
    surface = SDL_CreateRGBSurfaceWithFormatFrom(image->data, w, h, image->bits_per_pixel, image->bytes_per_line, format);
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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!OnX() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->display = info.info.x11.display;
  impl->window = info.info.x11.window;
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
