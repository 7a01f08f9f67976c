// Drawing on an X window straight from the picture's own pixels, at scale 1 on a screen whose pixels are the
// picture's (0x00RRGGBB in 32 bits: the usual depth-24 screen). No copy of the picture is kept beside the picture
// itself, where SDL's window surface would keep a second one of its size.
#include "platform/sdl/x11/window_of.h"

#include <algorithm>
#include <array>

#include "platform/sdl/pixels/pixel_path.h"

namespace {

constexpr int kDepth = 24;
constexpr unsigned long kRedMask = 0xFF0000, kGreenMask = 0x00FF00, kBlueMask = 0x0000FF;

// Whether pixels of `visual` at `depth`, as an X image in memory, are
// 0x00RRGGBB in 32 bits in this machine's byte order. A DirectColor visual
// (Xvfb's at depth 24) is drawn on as SDL and the X image path draw on it,
// as if it were TrueColor.
bool HoldsPictureAsIs(Display* display, Visual* visual, int depth) {
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || depth != kDepth ||
      visual->red_mask != kRedMask || visual->green_mask != kGreenMask || visual->blue_mask != kBlueMask) {
    return false;
  }
  XImage* probe = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, 1, 1, 32, 0);
  if (!probe) return false;
  const bool as_is = InHostOrder(*probe) && probe->bits_per_pixel == 32;
  XDestroyImage(probe);
  return as_is;
}

class XPicture final : public PixelPath {
 public:
  XPicture(SDL_Window* sdl_window, const XWindowOf& x, Visual* visual, GC gc, Color margin)
      : display_(x.display), window_(x.window), sdl_window_(sdl_window), visual_(visual), gc_(gc), margin_(margin) {}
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
  // Sends the picture's blocks `blocks`, as far as they lie on the window;
  // false when none of them does.
  bool Put(const Surface& shown, std::span<const Rect> blocks, const Placement& at);

  Display* display_;
  Window window_;
  SDL_Window* sdl_window_;
  Visual* visual_;
  GC gc_;
  const Color margin_;
};

Rect XPicture::WindowArea() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl_window_, &w, &h);
  return Rect{0, 0, w, h};
}

bool XPicture::Put(const Surface& shown, std::span<const Rect> blocks, const Placement& at) {
  // An image over the picture's own pixels, which Xlib only reads, and has
  // sent on before XPutImage returns.
  char* pixels = reinterpret_cast<char*>(const_cast<Color*>(shown.Row(0)));
  XImage* image = XCreateImage(display_, visual_, kDepth, ZPixmap, 0, pixels, static_cast<unsigned>(shown.Width()),
                               static_cast<unsigned>(shown.Height()), 32, shown.Width() * 4);
  if (!image) return false;
  const Rect window = WindowArea();
  bool put = false;
  for (const Rect& r : blocks) {
    const Rect on = Intersection(OnWindow(r, at), window);
    if (on.Empty()) continue;
    XPutImage(display_, window_, gc_, image, on.x0 - at.x, on.y0 - at.y, on.x0, on.y0,
              static_cast<unsigned>(on.x1 - on.x0), static_cast<unsigned>(on.y1 - on.y0));
    put = true;
  }
  image->data = nullptr;  // the picture's, not the image's to free
  XDestroyImage(image);
  return put;
}

// Each present waits until the server has drawn it, as SDL's window surface
// does, so that a present traced is a present on the screen.
bool XPicture::ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) {
  if (!Put(shown, changed, at)) return false;
  XSync(display_, False);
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
  XSync(display_, False);
  return true;
}

}  // namespace

std::unique_ptr<PixelPath> XPicturePath(SDL_Window* window, Color margin) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return nullptr;
  XWindowAttributes a;
  if (!XGetWindowAttributes(x->display, x->window, &a) || !HoldsPictureAsIs(x->display, a.visual, a.depth)) {
    return nullptr;
  }
  GC gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!gc) return nullptr;
  return std::make_unique<XPicture>(window, *x, a.visual, gc, margin);
}
