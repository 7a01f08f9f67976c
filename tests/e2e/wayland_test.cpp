// The game on a Wayland compositor with no X display beside it: its picture on the compositor's output, a game
// started with the pointer, and each way out ending with status 0.
#include <gtest/gtest.h>

#include <csignal>

#include "game_session.h"
#include "window/frm_game.h"

namespace {

constexpr int kQuitItem = 2;

class WaylandTest : public ::testing::Test {
 protected:
  // Launching waits for the title screen on the compositor's output.
  void SetUp() override {
    LaunchOptions options;
    options.wayland = true;
    ASSERT_TRUE(game.Launch(options));
  }
  GameSession game;
};

TEST_F(WaylandTest, APressOnTheEndlessItemStartsAGame) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
}

TEST_F(WaylandTest, TheQuitItemEndsTheProgram) {
  ASSERT_TRUE(game.ChooseMenuItem(kQuitItem, 1));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

TEST_F(WaylandTest, TheCloseButtonOfTheWindowsFrameEndsTheProgram) {
  ASSERT_TRUE(game.StartGame(GameMode::Puzzle, 1));
  // The decorations' title bar runs along the picture's top, its close
  // button at the right end.
  ASSERT_TRUE(game.PressAt(Point{kGameWidth - 14, -14}, 1));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

TEST_F(WaylandTest, SigtermDuringAGameEndsTheProgram) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  game.Game().Signal(SIGTERM);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

// The compositor's own scale: the window is sized in its units and its
// buffer made at its scale, each picture pixel a square of 2 x 2.
TEST(WaylandScaleTest, OnAnOutputOfScaleTwoEachPicturePixelIsASquareOfFour) {
  GameSession game;
  LaunchOptions options;
  options.wayland = true;
  options.screen = ScreenSpec{2560, 2048, 24};
  options.output_scale = 2;
  options.scale = 2;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
}

}  // namespace
