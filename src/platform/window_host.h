// What the game window asks of the desktop it is shown on, and a stand-in
// desktop for running the game with no display.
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
  // Brings the kept image of the shown surface to the screen at once.
  virtual void Refresh(const Surface& shown) = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
};

// A desktop with a 96-dpi screen and no display: it counts what it is asked.
class HeadlessHost : public WindowHost {
 public:
  int TwipsPerPixelX() const override { return twips_x; }
  int TwipsPerPixelY() const override { return twips_y; }
  void SetClientSize(int w, int h) override {
    client_width = w;
    client_height = h;
  }
  void CentreOnScreen() override { centred = true; }
  void Refresh(const Surface&) override { ++refreshes; }
  void Close() override { closed = true; }

  int twips_x = 15;
  int twips_y = 15;
  int client_width = 0;
  int client_height = 0;
  bool centred = false;
  int refreshes = 0;
  bool closed = false;
};
