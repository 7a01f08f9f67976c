// Where the game's window goes on the screen: its frame centred on one
// monitor, worked out from what the desktop reports.
#pragma once

#include <optional>
#include <vector>

#include "platform/surface.h"

// One monitor's part of the screen, in screen pixels.
struct MonitorArea {
  Rect area;
  bool primary = false;
};

// The widths of the frame a window manager draws around the client area.
struct FrameWidths {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const FrameWidths&) const = default;
};

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The part of the screen the window is centred on: the primary monitor, else
// the first that holds the pointer, else the first monitor, else the whole
// screen.
Rect CentringArea(const Rect& screen, const std::vector<MonitorArea>& monitors, std::optional<ScreenPoint> pointer);

// Where the top-left of the frame goes to centre a frame of `frame` around a
// client area of `width` × `height` in `area`, the middles at most half a
// pixel apart; a frame larger than the area keeps its top-left in the area,
// so that its title bar can be reached.
ScreenPoint CentredFrame(const Rect& area, const FrameWidths& frame, int width, int height);
