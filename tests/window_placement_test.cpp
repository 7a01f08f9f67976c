// Where the window's frame goes: the monitor chosen to centre it on, and the frame's place on it.
#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace {

constexpr Rect kScreen{0, 0, 2560, 1024};
constexpr Rect kLeft{0, 0, 1280, 1024};
constexpr Rect kRight{1280, 0, 2560, 1024};

TEST(CentringArea, IsThePrimaryMonitorElseTheOneUnderThePointer) {
  struct Case {
    const char* name;
    std::vector<MonitorArea> monitors;
    std::optional<ScreenPoint> pointer;
    Rect want;
  };
  const Case cases[] = {
      {"no monitors reported: the whole screen", {}, ScreenPoint{10, 10}, kScreen},
      {"one monitor", {{kScreen, false}}, std::nullopt, kScreen},
      {"the primary, though the pointer is on the other", {{kLeft, false}, {kRight, true}}, ScreenPoint{5, 5}, kRight},
      {"no primary: the one under the pointer", {{kLeft, false}, {kRight, false}}, ScreenPoint{1280, 500}, kRight},
      {"no primary, pointer unknown: the first", {{kRight, false}, {kLeft, false}}, std::nullopt, kRight},
      {"no primary, pointer on neither: the first", {{kLeft, false}, {kRight, false}}, ScreenPoint{-1, 0}, kLeft},
      {"an empty primary is passed over", {{Rect{}, true}, {kRight, false}}, ScreenPoint{1300, 0}, kRight},
  };
  for (const Case& c : cases) EXPECT_EQ(CentringArea(kScreen, c.monitors, c.pointer), c.want) << c.name;
}

TEST(CentredFrame, CentresTheFrameAndKeepsATooLargeOnesTopLeftInTheArea) {
  constexpr FrameWidths kOpenbox{1, 1, 20, 1};  // left, right, top, bottom
  struct Case {
    const char* name;
    Rect area;
    FrameWidths frame;
    ScreenPoint want;
  };
  const Case cases[] = {
      {"no frame: the client area centred", Rect{0, 0, 1280, 1024}, {}, {320, 272}},
      {"openbox's frame on 1024 x 768: 144 above and 123 below, not", Rect{0, 0, 1024, 768}, kOpenbox, {191, 133}},
      {"a frame of odd height: its middle half a pixel off", Rect{0, 0, 1024, 768}, {0, 0, 21, 0}, {192, 133}},
      {"the right monitor", kRight, kOpenbox, {1599, 261}},
      {"a monitor lower than the frame: the title bar stays on it", Rect{0, 0, 800, 400}, kOpenbox, {79, 0}},
      {"a monitor narrower and lower: the top-left on it", Rect{1280, 100, 1780, 400}, kOpenbox, {1280, 100}},
      {"exactly the frame's size", Rect{0, 0, 642, 501}, kOpenbox, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredFrame(c.area, c.frame, 640, 480), c.want) << c.name;
}

}  // namespace
