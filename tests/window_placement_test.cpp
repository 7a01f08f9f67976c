// Where the window's frame goes: the monitor chosen to centre it on, and the frame's place on it.
#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// The frame is what is centred, not the client area: a border wider on one
// side shifts the client area the other way by half the difference.
TEST(CentredFrame, CentresAFrameWhoseOppositeBordersDiffer) {
  struct Case {
    const char* name;
    FrameWidths frame;  // left, right, top, bottom
    ScreenPoint want;
  };
  // 1280 x 1024: a frame of outer w x h goes to ((1280 - w) / 2, (1024 - h) / 2), halves rounded down.
  const Case cases[] = {
      {"a border on the left only", {10, 0, 0, 0}, {315, 272}},
      {"a border on the right only", {0, 10, 0, 0}, {315, 272}},
      {"a title bar only", {0, 0, 24, 0}, {320, 260}},
      {"a bottom edge only", {0, 0, 0, 24}, {320, 260}},
      {"a title bar and a thin bottom edge", {2, 2, 30, 3}, {318, 255}},
      {"odd outer sizes: both halves round down", {1, 2, 21, 2}, {318, 260}},
      {"a wide left, a thin right", {40, 3, 5, 5}, {298, 267}},
  };
  for (const Case& c : cases) {
    const ScreenPoint at = CentredFrame(Rect{0, 0, 1280, 1024}, c.frame, 640, 480);
    EXPECT_EQ(at, c.want) << c.name;
    // The frame's middle lies within half a pixel of the area's.
    const int outer_w = c.frame.left + 640 + c.frame.right, outer_h = c.frame.top + 480 + c.frame.bottom;
    EXPECT_LE(std::abs(2 * at.x + outer_w - 1280), 1) << c.name;
    EXPECT_LE(std::abs(2 * at.y + outer_h - 1024), 1) << c.name;
  }
}

// Under a window manager that cannot tell its frame before the window is
// shown, the window is centred first with the frame it was guessed to have
// (none), and once framed centred again with the frame it got.
TEST(Recentred, CentresAgainOnlyWithAFrameThatWasNotToldAndDiffersFromTheOneUsed) {
  constexpr FrameWidths kNone{};
  constexpr FrameWidths kOpenbox{1, 1, 20, 1};
  constexpr FrameWidths kUneven{6, 2, 30, 4};
  constexpr Rect kMonitor{0, 0, 1024, 768};
  struct Case {
    const char* name;
    Centring was;
    FrameWidths now;
    Rect area;
    std::optional<ScreenPoint> want;
  };
  const Case cases[] = {
      {"told before it was shown: the place stands", {kOpenbox, true, {}}, kOpenbox, kMonitor, std::nullopt},
      {"told, though framed otherwise: the place stands", {kNone, true, {}}, kOpenbox, kMonitor, std::nullopt},
      {"not told and not framed: the place stands", {kNone, false, {}}, kNone, kMonitor, std::nullopt},
      {"not told, framed as guessed: the place stands", {kOpenbox, false, {}}, kOpenbox, kMonitor, std::nullopt},
      {"not told, framed: centred with the frame", {kNone, false, {}}, kOpenbox, kMonitor, ScreenPoint{191, 133}},
      {"not told, framed unevenly", {kNone, false, {}}, kUneven, kMonitor, ScreenPoint{188, 127}},
      {"framed otherwise than guessed", {kOpenbox, false, {}}, kUneven, kMonitor, ScreenPoint{188, 127}},
      {"on the right monitor", {kNone, false, {}}, kOpenbox, kRight, ScreenPoint{1599, 261}},
      {"a monitor lower than the frame: its top-left on it",
       {kNone, false, {}},
       kOpenbox,
       Rect{0, 0, 800, 400},
       ScreenPoint{79, 0}},
      {"no area known: left where it is", {kNone, false, {}}, kOpenbox, Rect{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Recentred(c.area, c.was, c.now, 640, 480), c.want) << c.name;
}

// Once shown, a frame the window manager draws or tells anew is centred
// again while the window is where the game put it: inside the old frame or
// the new one at the corner asked for, or at that corner itself.
TEST(Refollowed, CentresAChangedFrameWhileTheWindowStaysWhereItWasPut) {
  constexpr FrameWidths kNone{};
  constexpr FrameWidths kTitleBar{0, 0, 23, 0};  // told only after it was shown
  constexpr FrameWidths kUneven{7, 3, 31, 5};
  constexpr Rect kScreen1280{0, 0, 1280, 1024};
  // Centred with no frame: the client area's top-left at (320, 272), which is also the frame's.
  const Centring kCentredBare{kNone, true, ScreenPoint{320, 272}};
  struct Case {
    const char* name;
    Centring was;
    FrameWidths now;
    ScreenPoint client;
    Rect area;
    std::optional<ScreenPoint> want;
  };
  const Case cases[] = {
      {"the same frame told again", kCentredBare, kNone, {320, 272}, kScreen1280, std::nullopt},
      {"a title bar told later, the client area left in place",
       kCentredBare,
       kTitleBar,
       {320, 272},
       kScreen1280,
       ScreenPoint{320, 260}},
      {"a title bar told later, the client area moved below it",
       kCentredBare,
       kTitleBar,
       {320, 295},
       kScreen1280,
       ScreenPoint{320, 260}},
      {"a frame whose sides differ", kCentredBare, kUneven, {327, 303}, kScreen1280, ScreenPoint{315, 254}},
      {"moved by the player: the place stands", kCentredBare, kTitleBar, {100, 80}, kScreen1280, std::nullopt},
      {"full screen: no frame, at the screen's corner",
       {kTitleBar, true, {320, 260}},
       kNone,
       {0, 0},
       kScreen1280,
       std::nullopt},
      {"framed back as it was centred",
       {kTitleBar, true, {320, 260}},
       kTitleBar,
       {320, 283},
       kScreen1280,
       std::nullopt},
      {"a frame that goes away again",
       {kTitleBar, true, {320, 260}},
       kNone,
       {320, 283},
       kScreen1280,
       ScreenPoint{320, 272}},
      {"no area known", kCentredBare, kTitleBar, {320, 272}, Rect{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Refollowed(c.area, c.was, c.now, c.client, 640, 480), c.want) << c.name;
}

}  // namespace
