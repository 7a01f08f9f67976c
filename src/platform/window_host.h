// What the game window asks of the desktop it is shown on.
#pragma once

#include "platform/surface.h"

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Twips (twentieths of a point) per pixel of the screen.
  virtual int TwipsPerPixelX() const = 0;
  virtual int TwipsPerPixelY() const = 0;
  // Gives the window a client area of exactly w × h pixels.
  virtual void SetClientSize(int w, int h) = 0;
  // Centres the window's outer frame on the whole screen.
  virtual void CentreOnScreen() = 0;
  // Brings what changed on the shown surface to the screen at once.
  virtual void Refresh(Surface& shown) = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
};
