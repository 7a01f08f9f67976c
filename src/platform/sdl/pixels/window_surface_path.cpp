// Drawing through SDL's window surface, the window's own framebuffer: the path off X wherever SDL gives one.
#include "platform/sdl/pixels/surface_path.h"

namespace {
class WindowSurface final : public SurfacePath {
 public:
  WindowSurface(SDL_Window* window, Color margin) : SurfacePath(margin), window_(window) {}

 private:
  // SDL makes the window a new surface after a change of its size.
  SDL_Surface* Pixels() override { return SDL_GetWindowSurface(window_); }
  void Update(std::span<const SDL_Rect> rects) override {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }

  SDL_Window* window_;
};
}  // namespace

std::unique_ptr<PixelPath> WindowSurfacePath(SDL_Window* window, Color margin) {
  return std::make_unique<WindowSurface>(window, margin);
}
