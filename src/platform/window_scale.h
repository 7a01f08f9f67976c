// The whole factor the desktop enlarges the game's picture by on a HiDPI screen: a small pure rule.
#pragma once

#include <optional>
#include <string_view>

// The largest factor the picture is ever enlarged by.
inline constexpr int kMaxScale = 8;

// What the desktop says of its scale; each is absent where it says nothing.
struct ScaleSigns {
  std::optional<double> gdk_scale;  // GDK_SCALE
  std::optional<double> xft_dpi;    // Xft.dpi in the X resources: 96 to a scale of 1
  int pixel_ratio = 1;              // the window's pixels per unit of its size (a Wayland output's scale)
};

// The desktop's scale: GDK_SCALE where it is set, else the window's pixel
// ratio where it is above 1, else Xft.dpi / 96, else 1.
double DesktopScale(const ScaleSigns& signs);

// Room for the window on its screen, in window pixels: the screen's usable
// area (without panels) and the window manager's frame around the client
// area. A screen of no known size sets no limit.
struct ScreenRoom {
  int width = 0, height = 0;
  int frame_width = 0, frame_height = 0;
};

// The factor k for a picture of `width` × `height`: the largest whole
// number not above `desktop_scale` (1.5 gives 1) at which the enlarged
// picture and its frame fit `room`; never below 1 nor above kMaxScale.
int WholeScale(double desktop_scale, int width, int height, const ScreenRoom& room);

// A scale or dpi as the desktop writes it ("2", " 192.5 "): a positive
// finite decimal number, blanks around it allowed; nothing for anything else.
std::optional<double> ParseScaleNumber(std::string_view text);
