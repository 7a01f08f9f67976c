// The game on screens other than the usual one and under a real window
// manager: its caption as X clients read it, where its frame lands, and its
// colours on a screen of 10 bits per channel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game_session.h"

namespace {

// What a program printed on stderr, and how it ended.
struct GameRun {
  std::optional<ExitStatus> end;
  std::string err;
};

GameRun RunGameOn(const std::string& display) {
  const std::string err_path = ::testing::TempDir() + "rokumasu-e2e-stderr-" + std::to_string(getpid()) + ".txt";
  GameRun run;
  run.end = RunCommand({"sh", "-c", "exec \"$0\" 2>\"$1\"", ROKUMASU_GAME, err_path}, EnvironmentFor(display),
                       std::chrono::milliseconds(10000));
  std::ifstream in(err_path);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  unlink(err_path.c_str());
  return run;
}

// SDL has no pixel format for a depth-30 screen and gives the window no
// surface of its own; the game draws through an image of the window's
// format, every colour exact.
TEST(Screens, TheTitleShowsItsColoursOnAScreenOfTenBitsPerChannel) {
  GameSession game;
  LaunchOptions options;
  options.screen.depth = 30;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.PointAt(OnMenuItem(1)));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) {
    const ::testing::AssertionResult title = ShowsTitleScreen(shot);
    return title ? ShowsHighlight(shot, 1) : title;
  }));
  // A game drawn through that image, and an end that lets go of it cleanly.
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(game.X().RequestClose(game.Window()));
  const std::optional<ExitStatus> end = game.Game().WaitForEnd(kEndTimeout);
  ASSERT_TRUE(end) << "still running";
  EXPECT_TRUE(end->ExitedWithZero()) << end->Describe();
}

// A screen of indexed colours cannot show the game's colours: the game says
// so in one line and ends with status 1 rather than show a black window.
TEST(Screens, AScreenOfIndexedColoursIsRefusedInOneLine) {
  std::string error;
  const VirtualScreen screen(error, ScreenSpec{640, 480, 8});
  ASSERT_FALSE(screen.Name().empty()) << error;
  const GameRun run = RunGameOn(screen.Name());
  ASSERT_TRUE(run.end) << "the game did not end";
  EXPECT_EQ(run.end->Describe(), "exit status 1");
  EXPECT_EQ(run.err.rfind("rokumasu: cannot draw on this screen: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
