// Ending the program: the quit item, a close request from the window
// manager, and the stop signals; each ends it at once with status 0.
#include <gtest/gtest.h>

#include <csignal>

#include "game_session.h"

namespace {

constexpr int kQuitItem = 2;

TEST_F(GameWindowTest, TheQuitItemEndsTheProgram) {
  ASSERT_TRUE(game.ChooseMenuItem(kQuitItem, 1));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

TEST_F(GameWindowTest, ACloseRequestInTheMiddleOfAGameEndsTheProgram) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(game.X().RequestClose(game.Window()));
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

class StopSignalTest : public GameWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, EndsTheProgramDuringAGame) {
  ASSERT_TRUE(game.StartGame(GameMode::Puzzle, 1));
  game.Game().Signal(GetParam());
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

}  // namespace
