// What the game's window needs of X beyond what SDL does: a caption every X
// client can read, a frame centred on one monitor, and presses at their own
// positions. (Pixels for screens SDL cannot draw on: x_image_path.cpp.)
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/window_placement.h"

// Whether SDL's video driver is its X11 one. Called once SDL has started.
bool OnX();

// Writes `caption` where every X client looks for it: WM_NAME and
// WM_ICON_NAME in compound text, which clients older than UTF8_STRING read
// too (SDL writes the UTF-8 bytes into WM_NAME as if they were Latin-1), and
// _NET_WM_ICON_NAME in UTF-8 beside the _NET_WM_NAME SDL sets. Called once,
// before the window is shown; does nothing on a display that is not X.
void SetXCaption(SDL_Window* window, const std::string& caption);

// The frame the window manager draws around `window`, asked for before the
// window is shown (_NET_REQUEST_FRAME_EXTENTS) and waited for a little; no
// frame when no window manager runs, nothing when the display is not X or
// the window manager does not answer.
std::optional<FrameWidths> XFrameOf(SDL_Window* window);

// Where the window may be centred: the X screen, its monitors as RandR
// reports them (SDL may report one display for two monitors), and the
// pointer. Nothing when the display is not X.
struct XScreenLayout {
  Rect screen;
  std::vector<MonitorArea> monitors;
  std::optional<ScreenPoint> pointer;
};
std::optional<XScreenLayout> XLayoutOf(SDL_Window* window);

// Called once, after SDL has started: from then on every button press SDL
// reports carries the position the X server gave the press itself. SDL gives
// a press the position of the last pointer motion, which is stale once the
// window has moved under a still pointer (a window manager placing it, say).
// Does nothing on a display that is not X.
void TakePressPositionsFromX();
