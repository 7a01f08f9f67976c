// The game on a Wayland compositor with no X display beside it: its picture on the compositor's output, a game
// started with the pointer, and each way out ending with status 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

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

class WaylandStopSignalTest : public WaylandTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaylandStopSignalTest, EndsTheProgramDuringAGame) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  game.Game().Signal(GetParam());
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

INSTANTIATE_TEST_SUITE_P(Signals, WaylandStopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& tried) {
                           return std::string(sigabbrev_np(tried.param));
                         });

// The compositor's own scale: the window is sized in its units and its
// buffer made at its scale, each picture pixel a square of 2 x 2.
TEST(WaylandScaleTest, OnAnOutputOfScaleTwoEachPicturePixelIsASquareOfFour) {
  GameSession game;
  LaunchOptions options;
  options.wayland = true;
  options.screen = ScreenShape{2560, 2048, 24};
  options.output_scale = 2;
  options.scale = 2;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
}

// With no way to put pixels on a window (here: no EGL, which SDL's Wayland
// driver needs for every window) the game says so in one line and ends with
// status 1, rather than running with nothing on screen.
TEST(WaylandRefusalTest, WithNothingToPresentWithTheGameSaysSoInOneLineAndEndsWithStatusOne) {
  std::string error;
  const Compositor compositor(error);
  ASSERT_FALSE(compositor.XDisplayName().empty()) << error;
  std::vector<std::string> env = compositor.ClientEnvironment();
  SetVariable(env, "__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent");  // the GL dispatcher finds no EGL
  const std::string said = ::testing::TempDir() + "rokumasu-e2e-no-egl-" + std::to_string(getpid());
  const std::optional<ExitStatus> end = RunCommand(WithStderrTo(said, Tested().command), env, std::chrono::seconds(20));
  ASSERT_TRUE(end) << "still running with nothing on screen";
  EXPECT_EQ(end->Describe(), "exit status 1");
  std::ifstream lines(said);
  std::string first, second;
  std::getline(lines, first);
  EXPECT_TRUE(first.starts_with("rokumasu: cannot open the window: ")) << first;
  EXPECT_FALSE(std::getline(lines, second)) << "a second line: " << second;
  std::remove(said.c_str());
}

}  // namespace
