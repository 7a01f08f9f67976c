// What the game's window needs of X beyond what SDL does: a caption every X
// client can read, a frame centred on one monitor, presses at their own
// positions, and pixels for screens SDL cannot draw on.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "platform/window_placement.h"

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

// The pixels of an X window kept in an image of the window's own format, for
// screens whose format SDL's window surface does not know: SDL takes a
// depth-30 screen (10 bits per channel) for 30 bits per pixel, finds no such
// format and gives the window no surface at all.
class XImagePixels {
 public:
  // Null, with `error` set to a line for the player, when `window` is not an
  // X window or its pixels are in no format the picture can be copied into.
  static std::unique_ptr<XImagePixels> For(SDL_Window* window, std::string& error);
  ~XImagePixels();
  XImagePixels(const XImagePixels&) = delete;
  XImagePixels& operator=(const XImagePixels&) = delete;

  // The window's pixels at its current size, made afresh after a change of
  // size; null when they cannot be made.
  SDL_Surface* Pixels();
  // Puts the blocks `rects` of the pixels on the window.
  void Show(std::span<const SDL_Rect> rects);

 private:
  struct Impl;
  explicit XImagePixels(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
