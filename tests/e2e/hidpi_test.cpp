// The game on a HiDPI desktop: the picture enlarged by the desktop's whole scale (or --scale), every picture pixel a
// square of one colour, and presses at the enlarged positions landing where they would at 1x.
#include <gtest/gtest.h>

#include "game_session.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {

constexpr ScreenShape kLargeScreen{2560, 1600, 24};
constexpr ScreenShape kSmallScreen{1024, 768, 24};

struct ScaleCase {
  const char* name;
  const char* resources;
  std::vector<std::string> args;
  ScreenShape screen;
  int scale;
  bool openbox = false;
};

// How a failure and the list of tests name the case.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class WindowScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Launching reads the picture back at its scale: it fails unless the window
// is 640k x 480k, each square of one colour, and the title is on it.
TEST_P(WindowScaleTest, TheWindowIsThePictureEnlargedByTheWholeScale) {
  const ScaleCase& c = GetParam();
  GameSession game;
  LaunchOptions options;
  options.screen = c.screen;
  options.x_resources = c.resources;
  options.args = c.args;
  options.scale = c.scale;
  options.openbox = c.openbox;
  ASSERT_TRUE(game.Launch(options));
  const std::optional<WindowGeometry> g = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, kGameWidth * c.scale);
  EXPECT_EQ(g->height, kGameHeight * c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowScaleTest,
    ::testing::Values(ScaleCase{"XftDpi192", "Xft.dpi: 192", {}, kLargeScreen, 2},
                      ScaleCase{"XftDpi144IsBelowTwo", "Xft.dpi: 144", {}, kLargeScreen, 1},
                      ScaleCase{"XftDpi192OnAScreenTooSmallForTwo", "Xft.dpi: 192", {}, kSmallScreen, 1},
                      ScaleCase{"ScaleOption3", "", {"--scale", "3"}, kLargeScreen, 3},
                      ScaleCase{"ScaleOptionOverTheDesktops", "Xft.dpi: 192", {"--scale=1"}, kLargeScreen, 1},
                      ScaleCase{"XftDpi192UnderOpenbox", "Xft.dpi: 192", {}, kLargeScreen, 2, true},
                      // 1280 pixels wide fits the screen, but not with the frame's borders.
                      ScaleCase{"XftDpi192WhereTheFrameNoLongerFits", "Xft.dpi: 192", {}, ScreenShape{}, 1, true}),
    [](const ::testing::TestParamInfo<ScaleCase>& tried) { return std::string(tried.param.name); });

class DoubledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions options;
    options.screen = kLargeScreen;
    options.x_resources = "Xft.dpi: 192";
    options.scale = 2;
    ASSERT_TRUE(game.Launch(options));
  }
  GameSession game;
};

TEST_F(DoubledTest, ThePictureReadEverySecondPixelIsTheGamesOwnExactly) {
  Scene drawn;  // the title the game draws in memory, the pointer on no item
  drawn.frm.MouseMove(0, 0, static_cast<float>(kLeftOfTheMenu.x), static_cast<float>(kLeftOfTheMenu.y));
  drawn.Tick();
  const Surface& title = drawn.frm.PicGame;
  ASSERT_TRUE(game.PointAt(kLeftOfTheMenu));
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
    return SameArea(shot, title, kWholePicture) << " (the picture beside the title drawn in memory)";
  }));
}

TEST_F(DoubledTest, APressAtDoubledPositionsPlacesTheNumberOnTheCellUnderIt) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));  // pointed and pressed at doubled positions
  BoardLooks expected = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, expected); }));
  const CellLook placed = ReadPanel(game.Picture(), kPreviewCorners[0]);
  // The bottom-right window pixel of the last picture pixel of cell (1, 1),
  // just inside its border with (2, 2): half a picture pixel on, which a
  // press must not round up.
  const Point corner = CellCorner(2, 2);
  const std::string x = std::to_string(2 * corner.x - 1), y = std::to_string(2 * corner.y - 1);
  ASSERT_TRUE(game.RunXdotool({"mousemove", "--window", std::to_string(game.Window()), x, y, "click", "1"}));
  // The targets move to the empty cells around the pointer, in (1, 1).
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) expected[c][r] = c <= 2 && r <= 2 ? kTargetCell : kEmptyCell;
  }
  expected[1][1] = placed;
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, expected); }))
      << "the press was at " << x << "," << y << " of the window";
}

}  // namespace
