// The game on a Wayland compositor with no X display beside it: its picture on the compositor's output, a game
// started with the pointer, the output's own scale, and a compositor with nothing to present with. Its ways out are
// in ending_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game_session.h"
#include "tested_game.h"

namespace {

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

// The compositor going away under the game is no close request: the game
// says so in one line and ends with status 1. Mesa's slower rasteriser
// makes each present long, so that the compositor often ends while Mesa
// reads its messages for one, unseen by SDL.
TEST(WaylandLostTest, WhenTheCompositorEndsTheGameSaysSoInOneLineAndEndsWithStatusOne) {
  const std::string said = ::testing::TempDir() + "rokumasu-e2e-lost-" + std::to_string(getpid());
  GameSession game;
  LaunchOptions options;
  options.wayland = true;
  options.streams = "2>" + said;
  options.environment = {"GALLIUM_DRIVER=softpipe"};
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  game.EndCompositor();
  // The sanitized game on a loaded machine once took longer than a close
  // takes to see the connection gone and end.
  const std::optional<ExitStatus> end = game.Game().WaitForEnd(std::chrono::seconds(10));
  ASSERT_TRUE(end) << "still running with no compositor";
  EXPECT_EQ(end->Describe(), "exit status 1");
  std::ifstream lines(said);
  std::string first, second;
  std::getline(lines, first);
  EXPECT_TRUE(first.starts_with("rokumasu: lost the Wayland compositor at WAYLAND_DISPLAY ")) << first;
  EXPECT_TRUE(first.ends_with("; the game cannot go on without it")) << first;
  EXPECT_FALSE(std::getline(lines, second)) << "a second line: " << second;
  std::remove(said.c_str());
}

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
