// The window's icon: the white face of number 1 in small.
#include "window/icon.h"

#include <cassert>

#include "platform/surface.h"

namespace {
// The size the picture was designed at; its multiples are this picture
// enlarged by whole pixels.
constexpr int kBaseSize = 32;
// Below this a one-pixel border and outline would swallow the picture.
[[maybe_unused]] constexpr int kSmallestSize = 16;  // read only by an assertion
// Stands for the transparent margin while drawing; no part of the picture
// uses it.
constexpr Color kTransparentKey = Bgr(0xFF00FF);

// Where the picture's parts fall at one size. At 32 the white square spans
// pixels 1 to 29 and the red disc is 15 pixels across about (15, 15); other
// sizes take the same fractions of the side, rounded to whole pixels.
struct IconGeometry {
  int square_first, square_last;  // the square's first and last pixel on each axis
  int disc_centre, disc_radius;
};

IconGeometry GeometryFor(int size) {
  const int first = (size + kBaseSize / 2) / kBaseSize;     // 1/32 of the side, rounded
  const int end = (30 * size + kBaseSize / 2) / kBaseSize;  // 30/32 of the side, rounded
  const int radius = 15 * size / (2 * kBaseSize);           // (15/32 of the side - 1) / 2, rounded
  // The disc sits in the middle of the square.
  return {first, end - 1, (first + end - 1) / 2, radius};
}

Surface DrawIcon(int size) {
  const IconGeometry g = GeometryFor(size);
  Surface icon(size, size);
  icon.FillBox(0, 0, size - 1, size - 1, kTransparentKey);
  icon.Fill = FillStyle::Solid;
  icon.FillColor = Bgr(0xFFFFFF);
  icon.Box(g.square_first, g.square_first, g.square_last, g.square_last, Bgr(0x000000));
  icon.FillColor = Bgr(0x0000FF);
  icon.Circle(g.disc_centre, g.disc_centre, g.disc_radius, Bgr(0x000000));
  return icon;
}
}  // namespace

std::vector<std::uint32_t> MakeIcon(int size) {
  assert(size >= kSmallestSize);
  // Multiples of 32 enlarge the 32-pixel picture by whole pixels; any other
  // size is drawn afresh at that size, so no size is ever smoothed.
  const int scale = size % kBaseSize == 0 ? size / kBaseSize : 1;
  const Surface icon = DrawIcon(size / scale);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Color c = icon.Pixel(x / scale, y / scale);
      argb[static_cast<std::size_t>(y * size + x)] = c == kTransparentKey ? 0u : 0xFF000000u | c;
    }
  }
  return argb;
}
