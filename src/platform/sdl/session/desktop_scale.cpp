// Reads the desktop's scale for the game's window: GDK_SCALE, Xft.dpi from the X resources, the pixel ratio.
#include "platform/sdl/x11/window_of.h"
// This needs Xlib, which window_of.h brings in.
#include <X11/Xresource.h>

#include "platform/sdl/session/desktop_scale.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Xft.dpi as the X resources hold it (what `xrdb` loaded and desktops such
// as GNOME, KDE and Xfce set to 96 times their scale); nothing off X.
std::optional<double> XftDpi(SDL_Window* window) {
  const std::optional<XWindowOf> x = XWindowFor(window);
  if (!x) return std::nullopt;
  const char* resources = XResourceManagerString(x->display);
  if (!resources) return std::nullopt;
  XrmInitialize();
  const XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<double> dpi;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = ParseScaleNumber(value.addr);
  }
  XrmDestroyDatabase(db);
  return dpi;
}

std::optional<double> GdkScale() {
  const char* text = std::getenv("GDK_SCALE");
  return text ? ParseScaleNumber(text) : std::nullopt;
}

}  // namespace

int PixelRatio(SDL_Window* window) {
  int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
  return w > 0 && pixels_w > w ? pixels_w / w : 1;
}

ScaleSigns ReadScaleSigns(SDL_Window* window) { return ScaleSigns{GdkScale(), XftDpi(window), PixelRatio(window)}; }

ScreenRoom RoomFor(SDL_Window* window, const SDL_Rect& monitor, int frame_width, int frame_height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0) return ScreenRoom{};
  SDL_Rect room = usable;
  if (!SDL_RectEmpty(&monitor) && !SDL_IntersectRect(&usable, &monitor, &room)) return ScreenRoom{};
  const int ratio = PixelRatio(window);
  return ScreenRoom{room.w * ratio, room.h * ratio, frame_width * ratio, frame_height * ratio};
}
