// The game's window as the X server and a window manager see it: its size,
// place, limits, caption, class, icon and close protocol, and its repaint
// when it is shown again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "game_session.h"
#include "screen_reading.h"
#include "support/pixels.h"
#include "window/icon.h"

namespace {

constexpr int kIconSide = 32;

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(GameWindowTest, WindowIsA640By480ClientCentredOnTheScreenThatCannotBeResized) {
  const std::optional<WindowGeometry> g = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, kGameWidth);
  EXPECT_EQ(g->height, kGameHeight);
  // With no window manager there is no frame: the client area is the window.
  EXPECT_EQ(g->x, (kScreenWidth - kGameWidth) / 2);
  EXPECT_EQ(g->y, (kScreenHeight - kGameHeight) / 2);

  const std::optional<SizeLimits> limits = game.X().SizeLimitsOf(game.Window());
  ASSERT_TRUE(limits) << "no WM_NORMAL_HINTS";
  EXPECT_TRUE(limits->has_min);
  EXPECT_TRUE(limits->has_max);
  EXPECT_EQ(limits->min_width, kGameWidth);
  EXPECT_EQ(limits->max_width, kGameWidth);
  EXPECT_EQ(limits->min_height, kGameHeight);
  EXPECT_EQ(limits->max_height, kGameHeight);
}

TEST_F(GameWindowTest, WindowCarriesTheCaptionClassIconAndCloseProtocol) {
  EXPECT_EQ(game.X().Utf8Text(game.Window(), "_NET_WM_NAME"), std::optional<std::string>("ロクマス"));
  // The instance is the program's name; the class names its desktop entry,
  // as the entry's StartupWMClass does.
  EXPECT_EQ(game.X().ClassOf(game.Window()), (std::vector<std::string>{"rokumasu", ROKUMASU_APP_ID}));
  EXPECT_TRUE(Has(game.X().ProtocolsOf(game.Window()), "WM_DELETE_WINDOW"))
      << "a window manager's close button would have to kill the game";

  const std::vector<unsigned long> icon = game.X().Cardinals(game.Window(), "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + kIconSide * kIconSide) << "one icon of 32 x 32, its width and height first";
  EXPECT_EQ(icon[0], static_cast<unsigned long>(kIconSide));
  EXPECT_EQ(icon[1], static_cast<unsigned long>(kIconSide));
  const std::vector<std::uint32_t> drawn = MakeIcon(kIconSide);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), icon.begin() + 2)) << "not the game's icon picture";
  // The picture itself: a white square with a black border from pixel 1 to
  // 29, a red disc in its middle, and a transparent margin.
  auto pixel = [&icon](int x, int y) { return icon[2 + static_cast<std::size_t>(y * kIconSide + x)]; };
  EXPECT_EQ(pixel(1, 1), 0xFF000000u);
  EXPECT_EQ(pixel(29, 29), 0xFF000000u);
  EXPECT_EQ(pixel(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);
  int opaque_margin = 0, unmirrored = 0;
  for (int i = 0; i < kIconSide; ++i) {
    for (int margin : {0, 30, 31}) opaque_margin += (pixel(i, margin) >> 24 != 0) + (pixel(margin, i) >> 24 != 0);
  }
  // Square and disc are both centred on (15, 15): the picture mirrors about it.
  for (int y = 1; y <= 29; ++y) {
    for (int x = 1; x <= 29; ++x) unmirrored += pixel(x, y) != pixel(30 - x, y) || pixel(x, y) != pixel(x, 30 - y);
  }
  EXPECT_EQ(opaque_margin, 0);
  EXPECT_EQ(unmirrored, 0);

  // The same picture as the older icon of WM_HINTS, for window managers that
  // read only that one: a pixmap of the opaque pixels and a mask of them.
  const std::optional<XClient::IconPixmaps> hinted = game.X().HintedIconOf(game.Window());
  ASSERT_TRUE(hinted) << "no icon pixmap and mask in WM_HINTS";
  ASSERT_EQ(hinted->picture.Width(), kIconSide);
  ASSERT_EQ(hinted->picture.Height(), kIconSide);
  int wrong_pixels = 0, wrong_mask = 0;
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      const bool opaque = pixel(x, y) >> 24 != 0;
      wrong_mask += hinted->mask[static_cast<std::size_t>(y * kIconSide + x)] != (opaque ? 1 : 0);
      wrong_pixels += opaque && hinted->picture.Pixel(x, y) != (pixel(x, y) & 0xFFFFFFu);
    }
  }
  EXPECT_EQ(wrong_pixels, 0) << "the pixmap is not the icon's picture";
  EXPECT_EQ(wrong_mask, 0) << "the mask is not the icon's opaque pixels";
}

TEST_F(GameWindowTest, AGameWindowShownAgainIsRepaintedWhole) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));

  const std::string id = std::to_string(game.Window());
  ASSERT_TRUE(game.RunXdotool({"windowunmap", "--sync", id}));
  ASSERT_TRUE(game.RunXdotool({"windowmap", "--sync", id}));
  // Waiting, the board does not change: only the repaint can bring it back.
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
    const ::testing::AssertionResult board = BoardShows(shot, opened);
    return board ? ShowsModeName(shot, "HITASURA") : board;
  }));
}

// The picture as a window `margin_x` by `margin_y` pixels larger on each
// side shows it, read from the screen; nothing while it is not that size.
std::optional<Surface> PictureInMargin(GameSession& game, int margin_x, int margin_y, bool& margin_whole) {
  const std::optional<Surface> shot = game.X().CaptureScreenUnder(game.Window());
  if (!shot || shot->Width() != kGameWidth + 2 * margin_x || shot->Height() != kGameHeight + 2 * margin_y) {
    return std::nullopt;
  }
  const int w = shot->Width(), h = shot->Height();
  margin_whole = AllColor(*shot, Block(0, 0, w, margin_y), Shade::Background) &&
                 AllColor(*shot, Block(0, h - margin_y, w, margin_y), Shade::Background) &&
                 AllColor(*shot, Block(0, 0, margin_x, h), Shade::Background) &&
                 AllColor(*shot, Block(w - margin_x, 0, margin_x, h), Shade::Background);
  Surface picture(kGameWidth, kGameHeight);
  for (int y = 0; y < kGameHeight; ++y) {
    std::copy_n(shot->Row(y + margin_y) + margin_x, kGameWidth, picture.MutableRow(y));
  }
  return picture;
}

// A window manager may make the window larger than the picture, as tiling
// ones do: the picture is shown in its middle with the background's colour
// around it, and what changes afterwards reaches it there.
TEST_F(GameWindowTest, AWindowLargerThanThePictureShowsItInTheMiddleOfTheMargin) {
  constexpr int kMarginX = 37, kMarginY = 21;
  ASSERT_TRUE(game.RunXdotool({"mousemove", "0", "0"}));  // off the window, so that no item is highlighted
  ASSERT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, kNoItem); }));
  const Surface title = game.Picture();
  const std::string id = std::to_string(game.Window());
  ASSERT_TRUE(game.RunXdotool({"windowsize", "--sync", id, std::to_string(kGameWidth + 2 * kMarginX),
                               std::to_string(kGameHeight + 2 * kMarginY)}));

  const auto shows = [&](const PictureCheck& check) {
    const auto deadline = std::chrono::steady_clock::now() + kShowTimeout;
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "the window never took its new size";
    while (std::chrono::steady_clock::now() < deadline) {
      bool margin_whole = false;
      if (const std::optional<Surface> picture = PictureInMargin(game, kMarginX, kMarginY, margin_whole)) {
        last = margin_whole ? check(*picture) : ::testing::AssertionFailure() << "the margin is not all background";
        if (last) return last;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return last;
  };
  EXPECT_TRUE(shows([&](const Surface& picture) -> ::testing::AssertionResult {
    if (SameArea(picture, title, Block(0, 0, kGameWidth, kGameHeight))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the middle of the window is not the title as it was";
  }));
  const Point item = OnMenuItem(1);
  ASSERT_TRUE(game.RunXdotool(
      {"mousemove", "--window", id, std::to_string(item.x + kMarginX), std::to_string(item.y + kMarginY)}));
  EXPECT_TRUE(shows([](const Surface& picture) { return ShowsHighlight(picture, 1); }));
}

}  // namespace
