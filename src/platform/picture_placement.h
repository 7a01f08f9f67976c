// Where the shown picture lies in the window's pixels, each picture pixel a square of them, and where the pointer is
// on the picture: small pure rules every desktop shares.
#pragma once

#include "platform/surface.h"

// Where the picture lies on the window's pixels: its top-left corner, and
// the side of the square of window pixels each picture pixel becomes.
struct Placement {
  int x = 0, y = 0;
  int scale = 1;
};

// The picture centred in a window of `width` × `height` pixels at `scale`.
Placement Centred(int picture_width, int picture_height, int width, int height, int scale);
inline Placement Centred(const Surface& shown, int width, int height, int scale) {
  return Centred(shown.Width(), shown.Height(), width, height, scale);
}

// The window pixels that picture pixels `r` become.
Rect OnWindow(const Rect& r, const Placement& at);

// A pointer at window pixel (x, y) as a position on the picture placed `at`,
// in picture pixels: fractional inside an enlarged pixel, outside the
// picture where the pointer is.
struct PicturePoint {
  float x = 0, y = 0;
};
PicturePoint PictureAt(const Placement& at, int x, int y);
