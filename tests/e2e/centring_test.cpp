// The window's frame centred on the screen under window managers with the ways of real ones that the centring has
// to cope with, one at a time: played by the tests' own window manager (scripted_window_manager.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_session.h"

namespace {

struct WindowManagerWays {
  const char* name;
  std::vector<std::string> ways;  // the scripted window manager's command line
};

void PrintTo(const WindowManagerWays& w, std::ostream* out) { *out << w.name; }

LaunchOptions Under(const std::vector<std::string>& ways) {
  LaunchOptions options;
  options.scripted_window_manager = ways;
  return options;
}

class CentringTest : public ::testing::TestWithParam<WindowManagerWays> {};

TEST_P(CentringTest, TheFrameEndsCentredAndAPressLandsOnItsCell) {
  GameSession game;
  ASSERT_TRUE(game.Launch(Under(GetParam().ways)));
  EXPECT_TRUE(FrameIsCentred(game));
  ASSERT_TRUE(game.ChooseMenuItem(1, 1));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsModeName(shot, "PUZZLE"); }));
}

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, CentringTest,
    ::testing::Values(
        WindowManagerWays{"FramesWithoutSayingSo", {"--frame", "2,2,25,2"}},
        WindowManagerWays{"AFrameWhoseSidesDiffer", {"--frame", "7,3,31,5"}},
        WindowManagerWays{"AFrameWhoseSidesDifferTold", {"--ewmh", "--frame", "7,3,31,5"}},
        WindowManagerWays{"AnswersNoFrameThenTellsItsOwn",
                          {"--ewmh", "--frame", "0,0,23,0", "--first-answer", "0,0,0,0"}},
        WindowManagerWays{"TellsItsFrameAfterTheGamesWait",
                          {"--ewmh", "--frame", "4,4,30,4", "--first-answer", "0,0,0,0", "--extents-after", "1500"}},
        WindowManagerWays{"FramesAfterTheGamesWait", {"--frame", "3,3,20,3", "--map-after", "1200"}},
        WindowManagerWays{"DoesNotReparent", {"--no-reparent"}},
        WindowManagerWays{"DoesNotReparentButTellsAFrame", {"--no-reparent", "--ewmh", "--frame", "5,5,30,5"}},
        WindowManagerWays{"TakesAMoveAsTheClientAreasPlace", {"--frame", "2,2,25,2", "--moves-place-client"}}),
    [](const ::testing::TestParamInfo<WindowManagerWays>& tried) { return std::string(tried.param.name); });

// A window manager that keeps a shown window where it first put it: the game asks once, sees the window stay, and
// plays there.
TEST(IgnoredMovesTest, AWindowManagerThatIgnoresMovesIsAskedOnce) {
  GameSession game;
  ASSERT_TRUE(game.Launch(Under({"--frame", "2,2,25,2", "--ignore-moves"})));
  ASSERT_TRUE(game.ChooseMenuItem(0, 1));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsModeName(shot, "HITASURA"); }));
  const std::vector<unsigned long> asked = game.X().Cardinals(game.X().Root(), "_ROKUMASU_MOVES_ASKED");
  ASSERT_FALSE(asked.empty()) << "the window manager counted no moves";
  EXPECT_EQ(asked[0], 1u) << "moves asked of a window manager that ignores them";
}

}  // namespace
