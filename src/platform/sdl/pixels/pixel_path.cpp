// The one place that chooses how the SDL desktop puts the picture on its window's pixels.
#include "platform/sdl/pixels/pixel_path.h"

#include "platform/sdl/x11/window.h"

Result<std::unique_ptr<PixelPath>> ChoosePixelPath(SDL_Window* window, Color margin) {
  // SDL's window surface is never asked for on X: once asked for, it holds a
  // copy of the window's pixels to the end, and each of its presents waits
  // for the server.
  if (OnX()) return XPicturePath(window, margin);
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    // The window surface cannot hold the picture in indexed colours.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) return WindowSurfacePath(window, margin);
    return Failure{std::string("cannot draw on this screen: its colours are indexed (") +
                   SDL_GetPixelFormatName(surface->format->format) + "), not true colour"};
  }
  Result<std::unique_ptr<PixelPath>> texture = RendererTexturePath(window, margin);
  if (texture) return texture;
  return Failure{std::string("cannot show the window: SDL's ") + SDL_GetCurrentVideoDriver() +
                 " video driver gives it no pixels and no renderer (" + texture.Why() + ")"};
}
