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

// How the window was centred before it was shown: with what frame, and
// whether the window manager told that frame beforehand (then it is the frame
// it draws, and the place stands).
struct Centring {
  FrameWidths frame;
  bool frame_told = false;
  ScreenPoint corner;  // where the frame's top-left was asked to go, the last time
};

// Called once the window is shown, with the frame the window manager has
// drawn around it by then: where the frame's top-left goes so that this
// frame is centred in `area`, or nothing while the place stands: the frame
// was told beforehand or is the one the window was centred with, or there is
// no area to centre it in.
std::optional<ScreenPoint> Recentred(const Rect& area, const Centring& was, const FrameWidths& now, int width,
                                     int height);

// Called whenever, once the window is shown, the window manager has framed
// it anew or changed the frame it tells (one tells a frame of its own only
// some time after the window is shown, another frames it only after the
// wait for its frame has ended): where the frame's top-left goes so that
// `now` is centred in `area`, or nothing while the place stands: the frame
// is the one the window was centred with, there is no area, or the window
// is no longer where the game put it (the player moved it, or it was made
// full screen). It is still there while its client area lies at `client` =
// the corner asked for inside the frame it was centred with, inside `now`,
// or at the corner itself (the window managers that read a move as the
// client area's place).
std::optional<ScreenPoint> Refollowed(const Rect& area, const Centring& was, const FrameWidths& now, ScreenPoint client,
                                      int width, int height);
