// The one place that chooses how the SDL desktop puts the picture on its window's pixels.
#include "platform/sdl/pixels/pixel_path.h"

#include "platform/sdl/x11/window.h"

Result<std::unique_ptr<PixelPath>> ChoosePixelPath(SDL_Window* window, Color margin, int scale) {
  // Asked first: SDL's window surface, once asked for, holds a copy of the window's pixels to the end.
  if (scale == 1) {
    if (std::unique_ptr<PixelPath> picture = XPicturePath(window, margin)) return picture;
  }
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    // Neither the window surface nor an X image can hold the picture in indexed colours.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) return WindowSurfacePath(window, margin);
    return Failure{std::string("cannot draw on this screen: its colours are indexed (") +
                   SDL_GetPixelFormatName(surface->format->format) + "), not true colour"};
  }
  if (OnX()) return XImagePath(window, margin);
  Result<std::unique_ptr<PixelPath>> texture = RendererTexturePath(window, margin);
  if (texture) return texture;
  return Failure{std::string("cannot show the window: SDL's ") + SDL_GetCurrentVideoDriver() +
                 " video driver gives it no pixels and no renderer (" + texture.Why() + ")"};
}
