// The X display and window under an SDL window, for the files of the SDL desktop that speak to X themselves.
#pragma once

// Xlib's font and glyph ids are renamed while its headers are read: the game
// has a Font and a Glyph of its own. Include this before the game's headers;
// a file that needs more of X reads those headers the same way.
#define Font XlibFont
#define Glyph XlibGlyph
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#undef Font
#undef Glyph

#include <optional>

struct XWindowOf {
  Display* display = nullptr;
  Window window = 0;
};

// Nothing when `window` is not an X window.
inline std::optional<XWindowOf> XWindowFor(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindowOf{info.info.x11.display, info.info.x11.window};
}
