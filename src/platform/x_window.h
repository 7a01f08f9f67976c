// What the game's window needs of X beyond what SDL does: presses at their
// own positions, and pixels for screens SDL cannot draw on.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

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
