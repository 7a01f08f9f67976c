// The null desktop: a 96-dpi screen and no display, for running the game window in tests, benchmarks and the fuzz
// target. It counts what it is asked, and keeps in `screen` what a real one would show, changed only by what is
// presented; no input ever comes to it.
#pragma once

#include <span>

#include "platform/desktop.h"

class HeadlessHost : public Desktop {
 public:
  int TwipsPerPixelX() const override { return twips_x; }
  int TwipsPerPixelY() const override { return twips_y; }
  void SetClientSize(int w, int h) override {
    client_width = w;
    client_height = h;
  }
  void CentreOnScreen() override { centred = true; }
  Input Show(FrameLoop&) override { return Input::Repaint(); }
  bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) override {
    if (screen.Width() != picture.Width() || screen.Height() != picture.Height()) {
      screen.Resize(picture.Width(), picture.Height());
    }
    const Rect all{0, 0, picture.Width(), picture.Height()};
    for (const Rect& r : whole ? std::span<const Rect>(&all, 1) : changed) {
      BitBlt(screen, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, picture, r.x0, r.y0);
    }
    ++changes_presented;
    return true;
  }
  // Nothing will ever come: the window is as good as closed.
  Input Wait(const FrameWait&) override { return Input::Closed(); }

  int twips_x = 15;
  int twips_y = 15;
  int client_width = 0;
  int client_height = 0;
  bool centred = false;
  Surface screen;
  int changes_presented = 0;  // presents that had something to show
};
