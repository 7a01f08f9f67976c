// Drawing on an X window from the picture itself, on every true-colour X screen at every scale, keeping no copy of
// it: at scale 1 on a screen whose pixels are the picture's own (0x00RRGGBB in 32 bits: the usual depth-24 screen)
// straight from the picture's pixels; elsewhere (depth 30, 16-bit screens, the picture enlarged) a few rows at a
// time through a small strip in the window's format, which Xlib has sent on before the next rows go into it. SDL's
// window surface would keep a second picture of the window's size. A present goes out without waiting for the
// server: over a slow connection to it the frame loop keeps to its ticks.
#include "platform/sdl/x11/window_of.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/pixels/pixel_path.h"
#include "platform/sdl/pixels/presenter.h"

namespace {

// The most the strip holds: a few rows of the window, so that it stays
// small beside the picture at every scale and a frame takes few requests.
constexpr std::size_t kStripBytes = 64 * 1024;

// The SDL format of pixels of `bits` bits with these channel masks. A format
// whose spare bits SDL only knows as alpha (a depth-30 screen's two top
// bits) is taken as that: X ignores the bits beyond the screen's depth.
Uint32 PixelFormatOf(int bits, unsigned long red, unsigned long green, unsigned long blue) {
  const auto r = static_cast<Uint32>(red), g = static_cast<Uint32>(green), b = static_cast<Uint32>(blue);
  const Uint32 format = SDL_MasksToPixelFormatEnum(bits, r, g, b, 0);
  if (format != SDL_PIXELFORMAT_UNKNOWN || bits != 32) return format;
  return SDL_MasksToPixelFormatEnum(bits, r, g, b, ~(r | g | b));
}

// The window's pixels as an image in this machine's byte order (Xlib
// reorders them for a server of the other order as it sends them).
struct WindowFormat {
  Visual* visual = nullptr;
  int depth = 0;
  int bits_per_pixel = 0;
  Uint32 sdl = SDL_PIXELFORMAT_UNKNOWN;
};

// The format of a window of `a`, or why the picture cannot be drawn in it.
Result<WindowFormat> FormatOf(Display* display, const XWindowAttributes& a) {
  if (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) {
    return Failure{"cannot draw on this screen: its colours are indexed (depth " + std::to_string(a.depth) +
                   "), not true colour"};
  }
  XImage* probe = XCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0, nullptr, 1, 1, 32, 0);
  if (!probe) return Failure{"cannot draw on this screen: no image of the window's format"};
  const int bits = probe->bits_per_pixel;
  XDestroyImage(probe);
  const Uint32 sdl = PixelFormatOf(bits, a.visual->red_mask, a.visual->green_mask, a.visual->blue_mask);
  if (sdl == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(sdl) ||
      static_cast<int>(SDL_BYTESPERPIXEL(sdl)) * 8 != bits) {
    return Failure{"cannot draw on this screen: the screen's pixels (depth " + std::to_string(a.depth) + ", " +
                   std::to_string(bits) + " bits per pixel) are in no format the game can draw in"};
  }
  return WindowFormat{a.visual, a.depth, bits, sdl};
}

// An image over `pixels` (w × h, `pitch` bytes a row), which Xlib only
// reads; null when it cannot be made. Freed with DropImage.
XImage* ImageOver(Display* display, const WindowFormat& f, void* pixels, int w, int h, int pitch) {
  XImage* image =
      XCreateImage(display, f.visual, static_cast<unsigned>(f.depth), ZPixmap, 0, static_cast<char*>(pixels),
                   static_cast<unsigned>(w), static_cast<unsigned>(h), 32, pitch);
  if (image) image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image;
}

void DropImage(XImage* image) {
  image->data = nullptr;  // the pixels are not the image's to free
  XDestroyImage(image);
}

class XPicture final : public PixelPath {
 public:
  XPicture(SDL_Window* sdl_window, const XWindowOf& x, const WindowFormat& format, GC gc, Color margin)
      : display_(x.display),
        window_(x.window),
        sdl_window_(sdl_window),
        format_(format),
        gc_(gc),
        margin_(PixelValue(format.sdl, margin)) {}
  ~XPicture() override { XFreeGC(display_, gc_); }
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  bool PixelSize(int& w, int& h) override {
    SDL_GetWindowSize(sdl_window_, &w, &h);
    return w > 0 && h > 0;
  }
  int PixelRatio() override { return 1; }
  bool ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) override;
  bool ShowWhole(const Surface& shown, std::span<const Rect> changed, const Placement& at) override;

 private:
  Rect WindowArea() const;
  // Whether the picture's pixels, placed `at`, are the window's own as they are.
  bool AsIs(const Placement& at) const { return at.scale == 1 && format_.sdl == SDL_PIXELFORMAT_XRGB8888; }
  // Sends the picture's blocks `blocks` placed `at`, as far as their
  // squares lie whole on the window; false when none does.
  bool Put(const Surface& shown, std::span<const Rect> blocks, const Placement& at);
  void PutAsIs(const Surface& shown, const Rect& part, const Placement& at);
  void PutThroughStrip(const Surface& shown, const Rect& part, const Placement& at);

  Display* display_;
  Window window_;
  SDL_Window* sdl_window_;
  const WindowFormat format_;
  GC gc_;
  const Uint32 margin_;  // in the window's pixels
  std::vector<std::uint8_t> strip_;
};

Rect XPicture::WindowArea() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl_window_, &w, &h);
  return Rect{0, 0, w, h};
}

bool XPicture::Put(const Surface& shown, std::span<const Rect> blocks, const Placement& at) {
  const Rect window = WindowArea();
  const Rect whole_squares = WholeSquaresOn(window.x1, window.y1, at);
  bool put = false;
  for (const Rect& r : blocks) {
    const Rect part = Intersection(r, whole_squares);
    if (part.Empty()) continue;
    if (AsIs(at)) {
      PutAsIs(shown, part, at);
    } else {
      PutThroughStrip(shown, part, at);
    }
    put = true;
  }
  return put;
}

void XPicture::PutAsIs(const Surface& shown, const Rect& part, const Placement& at) {
  XImage* image = ImageOver(display_, format_, const_cast<Color*>(shown.Row(0)), shown.Width(), shown.Height(),
                            shown.Width() * static_cast<int>(sizeof(Color)));
  if (!image) return;
  XPutImage(display_, window_, gc_, image, part.x0, part.y0, at.x + part.x0, at.y + part.y0,
            static_cast<unsigned>(part.x1 - part.x0), static_cast<unsigned>(part.y1 - part.y0));
  DropImage(image);
}

// The part's picture rows a few at a time: each band enlarged and converted
// into the strip, then sent, which frees the strip for the next band.
void XPicture::PutThroughStrip(const Surface& shown, const Rect& part, const Placement& at) {
  const int k = at.scale;
  const int bytes_per_pixel = format_.bits_per_pixel / 8;
  const int width = (part.x1 - part.x0) * k;
  const int pitch = (width * bytes_per_pixel + 3) / 4 * 4;
  const int rows = std::max<int>(1, static_cast<int>(kStripBytes / (static_cast<std::size_t>(pitch) * k)));
  strip_.resize(std::max(strip_.size(), static_cast<std::size_t>(pitch) * rows * k));
  for (int y = part.y0; y < part.y1; y += rows) {
    const Rect band{part.x0, y, part.x1, std::min(part.y1, y + rows)};
    const int height = (band.y1 - band.y0) * k;
    const Rect on = OnWindow(band, at);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormatFrom(strip_.data(), width, height, format_.bits_per_pixel, pitch, format_.sdl);
    if (!target) return;
    CopyToTarget(target, shown, std::span<const Rect>(&band, 1), Placement{at.x - on.x0, at.y - on.y0, k});
    SDL_FreeSurface(target);
    XImage* image = ImageOver(display_, format_, strip_.data(), width, height, pitch);
    if (!image) return;
    XPutImage(display_, window_, gc_, image, 0, 0, on.x0, on.y0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    DropImage(image);
  }
}

bool XPicture::ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) {
  if (!Put(shown, changed, at)) return false;
  XFlush(display_);
  return true;
}

// The margin around the picture, then the picture: the part of the window
// under the picture is never painted in the margin's colour first.
bool XPicture::ShowWhole(const Surface& shown, std::span<const Rect>, const Placement& at) {
  const Rect window = WindowArea();
  const Rect picture = Intersection(OnWindow(Rect{0, 0, shown.Width(), shown.Height()}, at), window);
  const std::array<Rect, 4> bands = {{
      {window.x0, window.y0, window.x1, std::max(window.y0, picture.y0)},    // above
      {window.x0, std::min(window.y1, picture.y1), window.x1, window.y1},    // below
      {window.x0, picture.y0, std::max(window.x0, picture.x0), picture.y1},  // left of it
      {std::min(window.x1, picture.x1), picture.y0, window.x1, picture.y1},  // right of it
  }};
  XSetForeground(display_, gc_, margin_);
  for (const Rect& band : picture.Empty() ? std::span<const Rect>(&window, 1) : std::span<const Rect>(bands)) {
    if (band.Empty()) continue;
    XFillRectangle(display_, window_, gc_, band.x0, band.y0, static_cast<unsigned>(band.x1 - band.x0),
                   static_cast<unsigned>(band.y1 - band.y0));
  }
  const Rect whole{0, 0, shown.Width(), shown.Height()};
  Put(shown, std::span<const Rect>(&whole, 1), at);
  XFlush(display_);
  return true;
}

}  // namespace

Result<std::unique_ptr<PixelPath>> XPicturePath(SDL_Window* window, Color margin) {
  const Failure unknown{std::string("cannot draw on this screen: ") + SDL_GetError()};
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return unknown;
  XWindowAttributes a;
  if (!XGetWindowAttributes(x->display, x->window, &a)) return unknown;
  const Result<WindowFormat> format = FormatOf(x->display, a);
  if (!format) return format.Failed();
  GC gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!gc) return unknown;
  return std::unique_ptr<PixelPath>(std::make_unique<XPicture>(window, *x, *format, gc, margin));
}
