// The whole factor the desktop enlarges the game's picture by on a HiDPI screen.
#include "platform/window_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr double kDpiPerScale = 96;

bool Fits(int k, int width, int height, const ScreenRoom& room) {
  if (room.width <= 0 || room.height <= 0) return true;
  return k * width + room.frame_width <= room.width && k * height + room.frame_height <= room.height;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

double DesktopScale(const ScaleSigns& signs) {
  if (signs.gdk_scale) return *signs.gdk_scale;
  if (signs.pixel_ratio > 1) return signs.pixel_ratio;
  if (signs.xft_dpi) return *signs.xft_dpi / kDpiPerScale;
  return 1;
}

int WholeScale(double desktop_scale, int width, int height, const ScreenRoom& room) {
  const double whole = std::isfinite(desktop_scale) ? std::floor(desktop_scale) : 1;
  int k = static_cast<int>(std::clamp(whole, 1.0, static_cast<double>(kMaxScale)));
  while (k > 1 && !Fits(k, width, height, room)) --k;
  return k;
}

std::optional<double> ParseScaleNumber(std::string_view text) {
  const std::string_view number = Trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}
