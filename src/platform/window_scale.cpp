// The whole factor the desktop enlarges the game's picture by on a HiDPI screen.
#include "platform/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The decimal digits of `whole` and then `fraction` as one whole number:
// nothing when there are none, when anything but a digit is among them, or
// when there are more than a double holds exactly. Read by hand, since not
// every C++ library's from_chars reads a double.
std::optional<std::uint64_t> DigitsOf(std::string_view whole, std::string_view fraction) {
  constexpr std::size_t kMostDigits = 15;
  if (whole.size() + fraction.size() == 0 || whole.size() + fraction.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  return value;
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
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  const std::optional<std::uint64_t> digits = DigitsOf(whole, fraction);
  if (!digits || *digits == 0) return std::nullopt;
  // Both are whole numbers a double holds exactly, so the quotient is the
  // nearest double to the decimal number.
  return static_cast<double>(*digits) / std::pow(10.0, static_cast<double>(fraction.size()));
}
