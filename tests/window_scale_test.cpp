// Tests the factor the desktop enlarges the picture by: from the desktop's signs of its scale, within the screen.
#include "platform/window_scale.h"

#include <gtest/gtest.h>

#include <limits>

#include "board/screen_layout.h"

namespace {

TEST(DesktopScale, TakesGdkScaleFirstThenThePixelRatioThenXftDpi) {
  struct Case {
    ScaleSigns signs;
    double scale;
  };
  constexpr std::nullopt_t none = std::nullopt;
  const Case cases[] = {
      {{none, none, 1}, 1.0},
      {{none, 96, 1}, 1.0},
      {{none, 192, 1}, 2.0},
      {{none, 144, 1}, 1.5},
      {{none, none, 2}, 2.0},
      {{none, 192, 3}, 3.0},  // a Wayland output's own scale
      {{3, 192, 1}, 3.0},
      {{1, none, 2}, 1.0},  // the player's own setting wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopScale(c.signs), c.scale) << "GDK_SCALE " << c.signs.gdk_scale.value_or(-1) << ", Xft.dpi "
                                              << c.signs.xft_dpi.value_or(-1) << ", ratio " << c.signs.pixel_ratio;
  }
}

TEST(WholeScale, IsTheWholeNumberNotAboveTheScaleThatFitsTheScreenWithItsFrame) {
  const ScreenRoom no_limit{};
  const ScreenRoom full_hd{1920, 1080 - 32, 2, 24};  // less a panel; a thin frame with a title bar
  const ScreenRoom uhd{3840, 2160, 2, 24};
  struct Case {
    double desktop_scale;
    ScreenRoom room;
    int k;
  };
  const Case cases[] = {
      {1.0, no_limit, 1},
      {1.5, no_limit, 1},
      {1.99, no_limit, 1},
      {2.0, no_limit, 2},
      {2.5, no_limit, 2},
      {3.0, no_limit, 3},
      {0.5, no_limit, 1},
      {0.0, no_limit, 1},
      {-2.0, no_limit, 1},
      {100.0, no_limit, kMaxScale},
      {std::numeric_limits<double>::infinity(), no_limit, 1},
      {std::numeric_limits<double>::quiet_NaN(), no_limit, 1},
      {2.0, full_hd, 2},             // 960 + 24 fits 1048
      {3.0, full_hd, 2},             // 1440 rows do not
      {4.0, uhd, 4},                 // 1920 + 24 fits 2160
      {5.0, uhd, 4},                 // 2400 rows do not
      {2.0, {1280, 1024, 0, 0}, 2},  // exactly the screen's width, with no frame
      {2.0, {1280, 1024, 2, 0}, 1},  // a frame two pixels wide no longer fits
      {2.0, {1600, 984, 0, 24}, 2},  // exactly, frame included
      {2.0, {1600, 983, 0, 24}, 1},
      {3.0, {600, 400, 0, 0}, 1},  // a screen smaller than the picture still shows it whole-pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeScale(c.desktop_scale, kGameWidth, kGameHeight, c.room), c.k)
        << "scale " << c.desktop_scale << " on " << c.room.width << " x " << c.room.height << " with a frame of "
        << c.room.frame_width << " x " << c.room.frame_height;
  }
}

TEST(ParseScaleNumber, ReadsAPositiveNumberAsTheDesktopWritesIt) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"2", 2.0},
      {"192", 192.0},
      {" 192.5\n", 192.5},
      {"1.5", 1.5},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"0", std::nullopt},
      {"-2", std::nullopt},
      {"2x", std::nullopt},
      {"x2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseScaleNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
