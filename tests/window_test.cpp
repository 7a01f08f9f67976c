// The game window: start-up, the frame tick and the routing of the mouse.
#include <gtest/gtest.h>

#include "support/scene.h"

namespace {
TEST(FontScale, IsTwentyOverTwipsPerPixelInSinglePrecision) {
  EXPECT_EQ(FontScaleFor(15), 1.3333334f);
  EXPECT_EQ(FontScaleFor(12), 1.6666666f);
  EXPECT_EQ(FontScaleFor(20), 1.0f);
}

TEST(WindowLoad, SizesCentresAndDrawsBeforeTheFirstTick) {
  Scene s({.twips_per_pixel = 12});
  HeadlessHost& host = s.host;
  FrmGame& frm = s.frm;
  EXPECT_EQ(host.client_width, 640);
  EXPECT_EQ(host.client_height, 480);
  EXPECT_TRUE(host.centred);
  EXPECT_EQ(frm.FontScale, 1.6666666f);
  EXPECT_EQ(frm.PicGame.Width(), 640);
  EXPECT_EQ(frm.PicGame.Height(), 480);
  EXPECT_EQ(frm.PicPanels.Width(), 384);
  EXPECT_EQ(frm.PicPanels.Height(), 128);
  EXPECT_EQ(frm.InGame, WindowState::Title);
  EXPECT_EQ(frm.Hover, 0);
  EXPECT_FALSE(frm.Board().CheckGame()) << "no game runs before a mode is picked";
}

struct WindowTest : ::testing::Test {
  Scene s;
};

TEST_F(WindowTest, ATitleTickDrawsWithoutRefreshAndAGameTickAlwaysRefreshes) {
  s.frm.PicGame.TakeDamage();
  s.frm.Timer();
  EXPECT_EQ(s.host.refreshes, 0);
  EXPECT_FALSE(s.frm.PicGame.TakeDamage().Empty()) << "the title's drawing is there to be presented";

  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  const int before = s.host.refreshes;
  s.Ticks(3);
  EXPECT_EQ(s.host.refreshes, before + 3);

  s.board.Time() = 1;
  s.Ticks(6);
  s.frm.MouseDown(1, 0, 5.0f, 5.0f);  // dismisses the ended game
  const int at_end = s.host.refreshes;
  s.Tick();
  EXPECT_EQ(s.frm.InGame, WindowState::Title);
  EXPECT_EQ(s.host.refreshes, at_end + 1) << "the tick that ends the game still refreshes";
  s.Tick();
  EXPECT_EQ(s.host.refreshes, at_end + 1);
}

TEST_F(WindowTest, PointerMovesRoundToTheNearestWholePixel) {
  struct Case {
    float x, y;
    std::int16_t want_x, want_y;
  } cases[] = {
      {10.4f, 10.6f, 10, 11}, {10.5f, 11.5f, 10, 12},  // halves go to the even neighbour
      {-0.4f, -3.0f, 0, -3},  {-40000.0f, 40000.0f, -32768, 32767},
  };
  for (const Case& c : cases) {
    s.frm.MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(s.frm.MouseX, c.want_x) << c.x;
    EXPECT_EQ(s.frm.MouseY, c.want_y) << c.y;
  }
}

TEST_F(WindowTest, APressInAGameGoesToTheBoardAtTheWholePixelBelowIt) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.frm.MouseDown(1, 0, 79.9f, 79.9f);  // cell (0, 0): not a target
  EXPECT_FALSE(s.board.Clicked());
  for (int button : {1, 2, 3}) {
    s.board.Clicked() = false;
    s.frm.MouseDown(button, 0, 80.0f, 80.0f);  // cell (1, 1)
    EXPECT_TRUE(s.board.Clicked()) << "button " << button;
  }
  const std::int16_t x = s.frm.MouseX;
  s.frm.MouseDown(1, 0, 300.0f, 300.0f);
  EXPECT_EQ(s.frm.MouseX, x) << "a press does not move the recorded pointer";
  s.frm.MouseMove(0, 0, 200.0f, 300.0f);
  EXPECT_EQ(s.frm.MouseX, 200) << "moves are recorded during a game too";
}
}  // namespace
