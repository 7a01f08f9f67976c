// A desktop with a 96-dpi screen and no display, for running the game window
// in tests, benchmarks and the fuzz target: it counts what it is asked.
#pragma once

#include "platform/window_host.h"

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
