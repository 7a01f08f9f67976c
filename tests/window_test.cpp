// The game window: start-up, the frame tick and the routing of the mouse.
#include <gtest/gtest.h>

#include "platform/frame_loop.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {
TEST(FontScale, IsTwentyOverTwipsPerPixelInSinglePrecision) {
  EXPECT_EQ(FontScaleFor(15), 1.3333334f);
  EXPECT_EQ(FontScaleFor(12), 1.6666666f);
  EXPECT_EQ(FontScaleFor(20), 1.0f);
}

// What the player meets at start-up on a 120-dpi screen (12 twips to the
// pixel): a window of 640 × 480 asked for and centred, showing the
// background until the first tick, and then the title with its texts at
// their base size × 20/12 points.
TEST(WindowLoad, OpensOnTheBackgroundThenDrawsTheTitleAtTheScreensTextSize) {
  Scene s({.twips_per_pixel = 12});
  EXPECT_EQ(s.host.client_width, 640);
  EXPECT_EQ(s.host.client_height, 480);
  EXPECT_TRUE(s.host.centred);
  PresentChanges(s.host, s.frm.PicGame);
  ASSERT_EQ(s.host.screen.Width(), 640);
  ASSERT_EQ(s.host.screen.Height(), 480);
  EXPECT_TRUE(AllColor(s.host.screen, kWholePicture, Shade::Background));
  EXPECT_FALSE(s.frm.Board().CheckGame()) << "no game runs before a mode is picked";

  s.Tick();
  const TextPlace& label = kBestScoresLabel.at;
  EXPECT_TRUE(ShowsText(s.host.screen, Rect{0, 0, kBestScores[0].at.x, kTitle.at.y}, Shade::Background, label.x,
                        label.y, 16 * 1.6666666f, Shade::Navy, "HI-SCORE"));
}

struct WindowTest : ::testing::Test {
  Scene s;
  int Yellow() { return CountColor(s.host.screen, kWholePicture, Shade::Yellow); }
};

// Each tick's picture reaches the screen once the desktop has presented
// what the tick changed: the title's, every game frame's, and the ended
// game's last frame, which stays on the screen for one tick before the
// title replaces it.
TEST_F(WindowTest, EveryTicksPictureReachesTheScreen) {
  s.Tick();
  EXPECT_TRUE(SameArea(s.host.screen, s.frm.PicGame, kWholePicture)) << "the title";
  EXPECT_GT(CountColor(s.host.screen, kWholePicture, Shade::Title), 0);

  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  for (int frame = 0; frame < 3; ++frame) {
    s.Tick();
    EXPECT_TRUE(SameArea(s.host.screen, s.frm.PicGame, kWholePicture)) << "game frame " << frame;
  }

  ASSERT_EQ(s.EndByTime(), "");
  EXPECT_TRUE(SameArea(s.host.screen, s.frm.PicGame, kWholePicture)) << "the game's last frame";
  EXPECT_GT(Yellow(), 200) << "\"GAME OVER\" is on the screen for the tick that ends the game";
  s.Tick();
  EXPECT_EQ(Yellow(), 0) << "the title has replaced it";
  EXPECT_GT(CountColor(s.host.screen, kWholePicture, Shade::Title), 0);
}

TEST_F(WindowTest, PointerMovesRoundToTheNearestWholePixel) {
  struct Case {
    float x, y;
    std::int16_t mouse_x, mouse_y;
  } cases[] = {
      {.x = 10.4f, .y = 10.6f, .mouse_x = 10, .mouse_y = 11},
      {.x = 10.5f, .y = 11.5f, .mouse_x = 10, .mouse_y = 12},  // halves go to the even neighbour
      {.x = -0.4f, .y = -3.0f, .mouse_x = 0, .mouse_y = -3},
      {.x = -40000.0f, .y = 40000.0f, .mouse_x = -32768, .mouse_y = 32767},
  };
  for (const Case& c : cases) {
    s.frm.MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(s.frm.MouseX, c.mouse_x) << c.x;
    EXPECT_EQ(s.frm.MouseY, c.mouse_y) << c.y;
  }
}

TEST_F(WindowTest, APressInAGameGoesToTheBoardAtTheWholePixelBelowIt) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  const Rect target = CellArea(1, 1);  // one of the opened board's targets
  const float x = static_cast<float>(target.x0), y = static_cast<float>(target.y0);
  s.frm.MouseDown(1, 0, x - 0.1f, y - 0.1f);  // cell (0, 0): not a target
  EXPECT_FALSE(s.board.Clicked());
  for (int button : {1, 2, 3}) {
    s.board.Clicked() = false;
    s.frm.MouseDown(button, 0, x, y);
    EXPECT_TRUE(s.board.Clicked()) << "button " << button;
  }
  const std::int16_t mouse_x = s.frm.MouseX;
  s.frm.MouseDown(1, 0, 300.0f, 300.0f);
  EXPECT_EQ(s.frm.MouseX, mouse_x) << "a press does not move the recorded pointer";
  s.frm.MouseMove(0, 0, 200.0f, 300.0f);
  EXPECT_EQ(s.frm.MouseX, 200) << "moves are recorded during a game too";
}
}  // namespace
