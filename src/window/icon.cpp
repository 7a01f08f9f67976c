// The window's icon: the white face of number 1 in small.
#include <cassert>

#include "window/frm_game.h"

namespace {
constexpr int kIconSize = 32;
// Stands for the transparent margin while drawing; no part of the picture
// uses it.
constexpr Color kTransparentKey = Bgr(0xFF00FF);

Surface DrawIcon() {
  Surface icon(kIconSize, kIconSize);
  icon.FillBox(0, 0, kIconSize - 1, kIconSize - 1, kTransparentKey);
  icon.Fill = FillStyle::Solid;
  icon.FillColor = Bgr(0xFFFFFF);
  icon.Box(1, 1, 29, 29, Bgr(0x000000));  // 29 × 29, one pixel in from the left and top
  icon.FillColor = Bgr(0x0000FF);
  icon.Circle(15, 15, 7, Bgr(0x000000));  // 15 pixels across
  return icon;
}
}  // namespace

std::vector<std::uint32_t> MakeIcon(int size) {
  assert(size >= kIconSize && size % kIconSize == 0);
  const Surface icon = DrawIcon();
  const int scale = size / kIconSize;  // larger icons are enlarged by whole pixels
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Color c = icon.Pixel(x / scale, y / scale);
      argb[static_cast<std::size_t>(y * size + x)] = c == kTransparentKey ? 0u : 0xFF000000u | c;
    }
  }
  return argb;
}
