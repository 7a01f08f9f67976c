// Where the game's window goes: its frame centred on the primary monitor, or the one holding the pointer.
#include "platform/window_placement.h"

#include <algorithm>
#include <iterator>

namespace {
// The right and bottom edges are outside, so a pointer at x = 1920 between monitors spanning
// 0–1920 and 1920–3840 is held by the second alone.
bool Holds(const Rect& r, ScreenPoint p) { return p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1; }

// The start of a length of `outer` centred in [from, from + room), kept at
// `from` or after it.
int CentredStart(int from, int room, int outer) { return from + std::max(0, (room - outer) / 2); }
}  // namespace

Rect CentringArea(const Rect& screen, const std::vector<MonitorArea>& monitors, std::optional<ScreenPoint> pointer) {
  // Monitors with an empty area are passed over in each of the three searches, even one marked
  // primary.
  auto usable = [](const MonitorArea& m) { return !m.area.Empty(); };
  auto primary =
      std::find_if(monitors.begin(), monitors.end(), [&](const MonitorArea& m) { return usable(m) && m.primary; });
  if (primary != monitors.end()) return primary->area;
  if (pointer) {
    auto under = std::find_if(monitors.begin(), monitors.end(),
                              [&](const MonitorArea& m) { return usable(m) && Holds(m.area, *pointer); });
    if (under != monitors.end()) return under->area;
  }
  auto first = std::find_if(monitors.begin(), monitors.end(), usable);
  // `screen` is returned unchecked and may itself be empty, which is why Recentred and Refollowed
  // test the area again.
  return first != monitors.end() ? first->area : screen;
}

ScreenPoint CentredFrame(const Rect& area, const FrameWidths& frame, int width, int height) {
  // With a 1920 wide area at 0, a 640 wide client and borders of 4, the outer width is 648 and the
  // frame starts at (1920 - 648) / 2 = 636.
  const int outer_width = frame.left + width + frame.right;
  const int outer_height = frame.top + height + frame.bottom;
  return ScreenPoint{CentredStart(area.x0, area.x1 - area.x0, outer_width),
                     CentredStart(area.y0, area.y1 - area.y0, outer_height)};
}

std::optional<ScreenPoint> Recentred(const Rect& area, const Centring& was, const FrameWidths& now, int width,
                                     int height) {
  if (was.frame_told || now == was.frame || area.Empty()) return std::nullopt;
  return CentredFrame(area, now, width, height);
}

// `was` is only read: after a move the caller has to record the new frame and corner, or the next
// call compares against stale ones.
std::optional<ScreenPoint> Refollowed(const Rect& area, const Centring& was, const FrameWidths& now, ScreenPoint client,
                                      int width, int height) {
  if (now == was.frame || area.Empty()) return std::nullopt;
  const ScreenPoint& c = was.corner;
  // For a corner of (100, 50), an old frame of left 4, top 20 and a new one of left 8, top 30, the
  // client may lie at (104, 70), (108, 80) or (100, 50); one pixel off counts as moved.
  const ScreenPoint where_put[] = {{c.x + was.frame.left, c.y + was.frame.top}, {c.x + now.left, c.y + now.top}, c};
  if (std::find(std::begin(where_put), std::end(where_put), client) == std::end(where_put)) return std::nullopt;
  return CentredFrame(area, now, width, height);
}
