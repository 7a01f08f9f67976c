// Clearing the puzzle mode's first stage in the real window, with presses
// worked out headless from the same seed: at every pause for a press the
// window's board is pixel for pixel the headless twin's, and after the last
// black panel breaks the level rises, the time left is credited and a new
// set of black panels appears.
#include <gtest/gtest.h>

#include "game_session.h"
#include "stage_plan.h"
#include "support/pixels.h"

namespace {
constexpr int kMaxPresses = 20;

struct Planned {
  std::uint32_t seed = 0;
  std::vector<Cell> presses;
};

// The first seed from 3 on whose first stage a short plan clears; none,
// with `stuck` set, as soon as a replayed board gets stuck.
std::optional<Planned> ShortPlan(std::string& stuck) {
  for (std::uint32_t seed = 3; seed < 40; ++seed) {
    if (auto plan = PlanFirstStageClear(seed, kMaxPresses, stuck)) return Planned{seed, *plan};
    if (!stuck.empty()) return std::nullopt;
  }
  return std::nullopt;
}

::testing::AssertionResult ShowsArea(const Surface& shot, const Surface& twin, const Rect& area, const char* what) {
  if (SameArea(shot, twin, area)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window's " << what << " differs from the headless game's";
}

TEST(StageClearTest, BreakingTheLastBlackPanelRaisesTheLevelAndScattersANewSet) {
  std::string stuck;
  const std::optional<Planned> plan = ShortPlan(stuck);
  ASSERT_EQ(stuck, "") << "planning the presses headless";
  ASSERT_TRUE(plan) << "no seed gives a stage clear within " << kMaxPresses << " presses";
  ReplayedGame twin(plan->seed);
  ASSERT_EQ(twin.Stuck(), "") << "the headless twin";
  ASSERT_EQ(twin.BlackPanels().size(), 2u);

  GameSession game;
  ASSERT_TRUE(game.Launch(plan->seed));
  ASSERT_TRUE(game.StartGame(GameMode::Puzzle, 1));
  for (const Cell& press : plan->presses) {
    SCOPED_TRACE(::testing::Message() << "press on " << press.col << "," << press.row);
    ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return ShowsArea(shot, twin.Picture(), kBoardArea, "board"); }));
    ASSERT_EQ(twin.Board().Level(), 1);
    ASSERT_TRUE(game.PressAt(CellMiddle(press.col, press.row), 1));
    twin.Press(press);
  }
  ASSERT_EQ(twin.Board().Level(), 2) << "the plan clears the stage headless";
  ASSERT_EQ(twin.BlackPanels().size(), 2u) << "level 2 scatters two black panels";

  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
    const ::testing::AssertionResult board = ShowsArea(shot, twin.Picture(), kBoardArea, "board");
    return board ? ShowsArea(shot, twin.Picture(), kLevelArea.area, "level") : board;
  }));
  for (const Cell& black : twin.BlackPanels()) {
    EXPECT_EQ(ReadPanel(game.Picture(), CellCorner(black.col, black.row)), (CellLook{CellKind::BlackFace, 5}))
        << "at " << black.col << "," << black.row;
  }
  // Merges score nothing in this mode: the score shown is the stage bonus.
  ReplayedGame unscored(plan->seed);
  EXPECT_FALSE(SameArea(game.Picture(), unscored.Picture(), kScoreArea.area)) << "the score still reads 0";
}
}  // namespace
