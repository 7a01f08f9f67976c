// Where the shown picture lies in the window's pixels, and where the pointer is on the picture.
#include "platform/picture_placement.h"

Placement Centred(int picture_width, int picture_height, int width, int height, int scale) {
  return Placement{(width - picture_width * scale) / 2, (height - picture_height * scale) / 2, scale};
}

Rect OnWindow(const Rect& r, const Placement& at) {
  const int k = at.scale;
  return Rect{at.x + r.x0 * k, at.y + r.y0 * k, at.x + r.x1 * k, at.y + r.y1 * k};
}

PicturePoint PictureAt(const Placement& at, int x, int y) {
  const auto scale = static_cast<float>(at.scale);
  return PicturePoint{static_cast<float>(x - at.x) / scale, static_cast<float>(y - at.y) / scale};
}
