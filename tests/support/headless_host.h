// A desktop with a 96-dpi screen and no display, for running the game window
// in tests, benchmarks and the fuzz target: it counts what it is asked, and
// keeps in `screen` what a real one would show, changed only by what is
// presented.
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
  void Refresh(Surface& shown) override { Present(shown); }
  // What the desktop does once each handler has returned.
  void Present(Surface& shown) {
    if (screen.Width() != shown.Width() || screen.Height() != shown.Height()) {
      screen.Resize(shown.Width(), shown.Height());
    }
    const Damage changed = shown.TakeDamage();
    if (!changed.Empty()) ++changes_presented;
    for (const Rect& r : changed.Rects()) {
      BitBlt(screen, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, shown, r.x0, r.y0);
    }
  }
  void Close() override { closed = true; }

  int twips_x = 15;
  int twips_y = 15;
  int client_width = 0;
  int client_height = 0;
  bool centred = false;
  bool closed = false;
  Surface screen;
  int changes_presented = 0;  // presents that had something to show
};
