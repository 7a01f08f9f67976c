// Drawing on an X window through an image of the window's own format, for screens whose format SDL's window surface
// does not know: SDL takes a depth-30 screen (10 bits per channel) for 30 bits per pixel, finds no such format and
// gives the window no surface at all.
#include "platform/sdl/x11/window_of.h"

#include <cstdlib>

#include "platform/sdl/pixels/surface_path.h"

namespace {

// The SDL format of pixels of `bits` bits with these channel masks. A format
// whose spare bits SDL only knows as alpha (a depth-30 screen's two top
// bits) is taken as that: X ignores the bits beyond the screen's depth.
Uint32 PixelFormatOf(int bits, unsigned long red, unsigned long green, unsigned long blue) {
  const auto r = static_cast<Uint32>(red), g = static_cast<Uint32>(green), b = static_cast<Uint32>(blue);
  const Uint32 format = SDL_MasksToPixelFormatEnum(bits, r, g, b, 0);
  if (format != SDL_PIXELFORMAT_UNKNOWN || bits != 32) return format;
  return SDL_MasksToPixelFormatEnum(bits, r, g, b, ~(r | g | b));
}

// The window's pixels kept in an XImage, an SDL surface over them, put on
// the window with XPutImage.
class XImagePixels final : public SurfacePath {
 public:
  XImagePixels(SDL_Window* sdl_window, const XWindowOf& x, Color margin)
      : SurfacePath(margin), display_(x.display), window_(x.window), sdl_window_(sdl_window) {}
  ~XImagePixels() override {
    Drop();
    if (gc_) XFreeGC(display_, gc_);
  }
  XImagePixels(const XImagePixels&) = delete;
  XImagePixels& operator=(const XImagePixels&) = delete;

  // Takes the window's format and makes its first image; fails when its
  // pixels are in no format the picture can be copied into.
  Outcome Start();

 private:
  // Made afresh after a change of the window's size; null when they cannot be made.
  SDL_Surface* Pixels() override;
  void Update(std::span<const SDL_Rect> rects) override;

  void Drop();
  // An image of w × h in the window's format, and an SDL view of its pixels.
  Outcome Make(int w, int h);
  Failure Fail(const std::string& why);

  Display* display_;
  Window window_;
  SDL_Window* sdl_window_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

Outcome XImagePixels::Start() {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window_, &a)) return Fail(SDL_GetError());
  if (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) {
    return Fail("its colours are not true colour (depth " + std::to_string(a.depth) + ")");
  }
  visual_ = a.visual;
  depth_ = a.depth;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  if (!gc_) return Fail(SDL_GetError());
  return Make(a.width, a.height);
}

SDL_Surface* XImagePixels::Pixels() {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl_window_, &w, &h);
  if (!surface_ || surface_->w != w || surface_->h != h) static_cast<void>(Make(w, h));
  return surface_;
}

void XImagePixels::Update(std::span<const SDL_Rect> rects) {
  if (!image_) return;
  for (const SDL_Rect& r : rects) {
    XPutImage(display_, window_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
              static_cast<unsigned>(r.h));
  }
  XFlush(display_);
}

void XImagePixels::Drop() {
  if (surface_) SDL_FreeSurface(surface_);
  if (image_) XDestroyImage(image_);  // frees the pixels too
  surface_ = nullptr;
  image_ = nullptr;
}

Outcome XImagePixels::Make(int w, int h) {
  Drop();
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                        static_cast<unsigned>(h), 32, 0);
  if (!image_) return Fail("no image of the window's format");
  image_->data =
      static_cast<char*>(std::calloc(static_cast<std::size_t>(image_->bytes_per_line), static_cast<std::size_t>(h)));
  const bool host_order = InHostOrder(*image_);
  const Uint32 format =
      host_order ? PixelFormatOf(image_->bits_per_pixel, image_->red_mask, image_->green_mask, image_->blue_mask)
                 : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
  if (!image_->data || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
    return Fail("the screen's pixels (depth " + std::to_string(depth_) + ", " + std::to_string(image_->bits_per_pixel) +
                " bits per pixel) are in no format the game can draw in");
  }
  surface_ =
      SDL_CreateRGBSurfaceWithFormatFrom(image_->data, w, h, image_->bits_per_pixel, image_->bytes_per_line, format);
  if (!surface_) return Fail(SDL_GetError());
  return Done{};
}

Failure XImagePixels::Fail(const std::string& why) {
  Drop();
  return Failure{"cannot draw on this screen: " + why};
}

}  // namespace

Result<std::unique_ptr<PixelPath>> XImagePath(SDL_Window* window, Color margin) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return Failure{std::string("cannot draw on this screen: ") + SDL_GetError()};
  auto pixels = std::make_unique<XImagePixels>(window, *x, margin);
  if (Outcome started = pixels->Start(); !started) return started.Failed();
  return std::unique_ptr<PixelPath>(std::move(pixels));
}
