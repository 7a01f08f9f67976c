// Ending the program on each desktop the tests play it on: the quit item, the player's request to close the
// window, and the stop signals where the program has them; each ends it at once with status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "game_session.h"

namespace {

class EndingTest : public ::testing::TestWithParam<TestedDesktop> {
 protected:
  // Launching waits for the title screen on the desktop.
  void SetUp() override { ASSERT_TRUE(game.Launch(On(GetParam()))); }
  GameSession game;
};

TEST_P(EndingTest, TheQuitItemEndsTheProgram) {
  ASSERT_TRUE(game.ChooseMenuItem(kQuitItem, 1));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

TEST_P(EndingTest, ACloseRequestInTheMiddleOfAGameEndsTheProgram) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(GetParam().request_close(game));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, EndingTest, ::testing::ValuesIn(Tested().desktops),
                         [](const ::testing::TestParamInfo<TestedDesktop>& tried) {
                           return std::string(tried.param.name);
                         });

class StopSignalTest : public ::testing::TestWithParam<std::tuple<TestedDesktop, int>> {};

TEST_P(StopSignalTest, EndsTheProgramDuringAGame) {
  const auto& [desktop, signal_number] = GetParam();
  GameSession game;
  ASSERT_TRUE(game.Launch(On(desktop)));
  ASSERT_TRUE(game.StartGame(GameMode::Puzzle, 1));
  game.Game().Signal(signal_number);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

std::vector<TestedDesktop> DesktopsWithStopSignals() {
  std::vector<TestedDesktop> with;
  for (const TestedDesktop& desktop : Tested().desktops) {
    if (desktop.stop_signals) with.push_back(desktop);
  }
  return with;
}

INSTANTIATE_TEST_SUITE_P(Desktops, StopSignalTest,
                         ::testing::Combine(::testing::ValuesIn(DesktopsWithStopSignals()),
                                            ::testing::Values(SIGTERM, SIGINT)),
                         [](const ::testing::TestParamInfo<std::tuple<TestedDesktop, int>>& tried) {
                           return std::string(std::get<0>(tried.param).name) + "_SIG" +
                                  sigabbrev_np(std::get<1>(tried.param));
                         });
// A Windows program has no stop signals: the tests under wine make none of these.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StopSignalTest);

}  // namespace
