// The board's state machine as scenes of play: the opening, a move, presses,
// running out of time, the game-over wipe and the best scores.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/scene.h"

namespace {
using B = BoardState;
using P = PanelState;

struct BoardTest : ::testing::Test {
  Scene s;
  // Numbers floor(5u) + 1 for each u: 1, 2, 3, 4, 5.
  static constexpr float kOne = 0.0f, kTwo = 0.2f, kThree = 0.4f, kFour = 0.6f, kFive = 0.8f;
};

TEST_F(BoardTest, OpeningFillsARowEveryOtherFrameThenMarksNineTargets) {
  s.StartGame(GameMode::Endless);
  for (int frame = 1; frame <= 13; ++frame) {
    s.Tick();
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame <= 11 && frame % 2 == 1) {
      const int row = frame / 2;
      for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(s.board.Panel(c, row).GetState(), P::Appear);
        EXPECT_EQ(s.board.Panel(c, row).GetCountdown(), 1) << "placed in this very frame";
      }
    }
    if (frame < 13) {
      EXPECT_EQ(s.board.State(), B::Opening);
    }
    EXPECT_EQ(s.board.Time(), 1000);
  }
  EXPECT_EQ(s.board.State(), B::Waiting);
  EXPECT_EQ(s.board.CurCol(), 2);
  EXPECT_EQ(s.board.CurRow(), 2);
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < 6; ++r) {
      const bool inner = c >= 1 && c <= 3 && r >= 1 && r <= 3;
      EXPECT_EQ(s.board.Panel(c, r).GetState() == P::Target, inner) << c << "," << r;
    }
  }
  s.Tick();
  EXPECT_EQ(s.board.Time(), 999) << "frame 14 is the first in which the time falls";
}

TEST_F(BoardTest, AMovePlacesTheCurrentNumberAndShiftsTheQueue) {
  s.random.Append({kOne, kTwo, kThree, kFour});
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  ASSERT_EQ(s.board.Current(), 1);
  const std::int16_t time = s.board.Time();

  s.ClickCell(1, 1);
  s.Tick();  // frame W
  CPanel& placed = s.board.Panel(1, 1);
  EXPECT_EQ(placed.GetState(), P::Appear);
  EXPECT_EQ(placed.GetCountdown(), 1) << "shown as a white box";
  EXPECT_EQ(placed.GetNumber(), 1);
  EXPECT_EQ(s.board.Current(), 2);
  EXPECT_EQ(s.board.NextNum(0), 3);
  EXPECT_EQ(s.board.NextNum(1), 4);
  EXPECT_EQ(s.CountPanels(P::Target), 0) << "the old targets lose their marks";
  EXPECT_EQ(s.board.State(), B::Placing);
  EXPECT_EQ(s.board.Time(), time - 1);

  s.Tick();  // W + 1: the face
  EXPECT_EQ(placed.GetCountdown(), 0);
  EXPECT_EQ(s.board.State(), B::Placing);
  s.Tick();  // W + 2: judged, nothing merges
  EXPECT_EQ(s.board.State(), B::Waiting);
  EXPECT_EQ(s.CountPanels(P::Target), 8) << "around the new cursor (1, 1)";
  EXPECT_EQ(s.board.CurCol(), 1);
  EXPECT_EQ(s.board.Time(), time - 1) << "the time stood still while placing";
  s.Tick();  // W + 3
  EXPECT_EQ(s.board.Time(), time - 2);
}

TEST_F(BoardTest, PressesHitTheCellUnderThemAndOnlyTargetsCount) {
  // Pressed at (x, y), the cell (col, row) is taken, or no cell when col < 0.
  struct Case {
    int x, y;
    int col = -1, row = -1;
  } cases[] = {
      {.x = kBoardLeft - 1, .y = 100},
      {.x = kBoardRight, .y = 100},
      {.x = 100, .y = kBoardTop - 1},
      {.x = 100, .y = kBoardBottom},
      {.x = kBoardLeft, .y = kBoardBottom - 1, .col = 0, .row = 5},
      {.x = kBoardRight - 1, .y = kBoardTop, .col = 5, .row = 0},
      {.x = kBoardLeft, .y = kBoardTop, .col = 0, .row = 0},
      {.x = kBoardRight - 1, .y = kBoardBottom - 1, .col = 5, .row = 5},
  };
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  for (const Case& c : cases) {
    const bool taken = c.col >= 0;
    // The cursor on the cell pressed, so that it is a target; else on (0, 0).
    s.Layout({"......", "......", "......", "......", "......", "......"}, taken ? c.col : 0, taken ? c.row : 0);
    s.board.Clicked() = false;
    s.frm.MouseDown(1, 0, static_cast<float>(c.x), static_cast<float>(c.y));
    EXPECT_EQ(s.board.Clicked(), taken) << c.x << "," << c.y;
    if (taken) {
      EXPECT_EQ(s.board.ClickCol(), c.col) << c.x << "," << c.y;
      EXPECT_EQ(s.board.ClickRow(), c.row) << c.x << "," << c.y;
    }
  }
}

TEST_F(BoardTest, TheLastPressOnATargetBetweenTwoFramesWins) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.ClickCell(1, 1);
  s.ClickCell(3, 2);
  s.ClickCell(5, 5);  // not a target: changes nothing
  s.Tick();
  EXPECT_EQ(s.board.Panel(3, 2).GetState(), P::Appear);
  EXPECT_EQ(s.board.Panel(1, 1).GetNumber(), 0);
  EXPECT_EQ(s.board.Panel(5, 5).GetNumber(), 0);
}

TEST_F(BoardTest, PressesOutsideWaitingAreLost) {
  s.StartGame(GameMode::Endless);
  s.Tick();
  s.ClickCell(2, 2);  // Opening
  EXPECT_FALSE(s.board.Clicked());
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.ClickCell(2, 2);
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Placing);
  s.ClickCell(2, 1);  // Placing
  s.Tick();
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Waiting);
  EXPECT_FALSE(s.board.Clicked());
  s.Ticks(5);
  EXPECT_EQ(s.board.Panel(2, 1).GetNumber(), 0) << "the press while placing was not kept";
}

TEST_F(BoardTest, RunningOutOfTimeEndsTheGameEvenWithAClickPending) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "..3...", "......", "......", "......", "......"}, 2, 2);
  s.board.Time() = 1;
  s.ClickCell(2, 2);
  s.Tick();
  EXPECT_EQ(s.board.State(), B::Over);
  EXPECT_EQ(s.board.Time(), 0);
  EXPECT_EQ(s.board.Panel(2, 2).GetNumber(), 0) << "the click is not placed";
  EXPECT_EQ(s.board.Panel(2, 1).GetState(), P::Vanish) << "numbered panels wipe";
  EXPECT_EQ(s.CountPanels(P::Target), 0) << "targets lose their marks";
  EXPECT_EQ(s.board.Remain(), 1);
  for (int frame = 1; frame <= 4; ++frame) {
    s.Tick();
    EXPECT_EQ(s.board.Remain(), 1) << "frame " << frame << " of the wipe";
    s.ClickCell(0, 0);
    EXPECT_TRUE(s.board.Playing()) << "a press during the wipe is ignored";
  }
  s.Tick();
  EXPECT_EQ(s.board.Remain(), 0) << "five frames after the game over";
  EXPECT_TRUE(s.frm.Board().CheckGame());
  s.ClickCell(0, 0);
  EXPECT_FALSE(s.frm.Board().CheckGame());
}

TEST_F(BoardTest, GameOverOnAnEmptyBoardEndsItsWipeInTheNextFrame) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.board.Time() = 1;
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Over);
  s.Tick();
  EXPECT_EQ(s.board.Remain(), 0);
}

TEST_F(BoardTest, AClickLeftOverWhenTheTimeRanOutIsDroppedByTheNextStart) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "......", "......", "......", "......", "......"}, 4, 4);
  s.ClickCell(5, 5);  // a target now, but not in the next game's opening
  ASSERT_EQ(s.EndByTime(), "");
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Tick();
  EXPECT_EQ(s.board.State(), B::Waiting);
  EXPECT_EQ(s.board.Panel(5, 5).GetNumber(), 0);
}

// The number a draw of `u` gives, as its draw: 1 to 5.
float DrawOf(std::int16_t number) { return (static_cast<float>(number) - 0.5f) / 5.0f; }

// A chain goes on from one placement to the next until one merges nothing,
// so the time can run out in the middle of it. The next game owes that game
// nothing: its first merge is a first chain step of a level-1 game that buys
// no time, and its screen shows its own values and previews from its first
// frame, though they are the ones the last game showed.
TEST_F(BoardTest, AGameThatEndedInTheMiddleOfAChainLeavesNothingToTheNext) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  // The 1 placed at (2, 2) merges with the 1 beside it, which counts the 2
  // up to a 3 that merges with the 3 above it, which counts the 4 up to a 5
  // that merges with the 5 beside it.
  s.Layout({"45....", "3.....", "21....", "......", "......", "......"}, 3, 3);
  s.board.MergedTotal() = 36;  // a game already on level 2
  s.board.Current() = 1;
  s.ClickCell(2, 2);
  s.Tick();
  ASSERT_EQ(s.TickUntil(B::Waiting, 60), "");
  ASSERT_EQ(s.board.Chain(), 3) << "the chain waits for the next placement";
  ASSERT_GT(s.board.Score(), 0);
  ASSERT_EQ(s.board.Level(), 3);
  ASSERT_EQ(s.EndByTime(), "");

  // The same three numbers come up again.
  const std::int16_t coming[] = {s.board.Current(), s.board.NextNum(0), s.board.NextNum(1)};
  s.random.Append({DrawOf(coming[0]), DrawOf(coming[1]), DrawOf(coming[2])});
  s.Tick();  // the title is shown again
  s.PressMenuItem(static_cast<int>(GameMode::Endless));
  ASSERT_EQ(s.frm.InGame, WindowState::Game);
  ASSERT_EQ(s.TickUntil(B::Waiting, 40), "");
  const Surface& screen = s.host.screen;
  const float scale = s.frm.FontScale;
  EXPECT_TRUE(ShowsValue(screen, kScoreArea, scale, "SCORE       0"));
  EXPECT_TRUE(ShowsValue(screen, kLevelArea, scale, "     1"));
  EXPECT_TRUE(ShowsValue(screen, kTimeArea, scale, "   100"));
  for (std::size_t i = 0; i < kPreviews.size(); ++i) {
    EXPECT_TRUE(ShowsFace(screen, kPreviews[i].x, kPreviews[i].y, s.frm.PicPanels, coming[i])) << "preview " << i;
  }

  s.Layout({"......", "......", ".1....", "......", "......", "......"}, 1, 1);
  s.board.Current() = 1;
  const std::int16_t time = s.board.Time();
  s.ClickCell(2, 2);
  ASSERT_EQ(s.TickUntil(B::Vanishing, 10), "");
  EXPECT_EQ(s.board.Chain(), 1);
  EXPECT_TRUE(ShowsValue(screen, kScoreArea, scale, "      20 \u00D7 1"))
      << "two panels times 10, times the first step squared";
  ASSERT_EQ(s.TickUntil(B::Waiting, 20), "");
  EXPECT_EQ(s.board.Score(), 20);
  EXPECT_EQ(s.board.Level(), 1);
  EXPECT_EQ(s.board.Time(), time - 1) << "only the frame of the placement took time; a first step buys none";
  EXPECT_TRUE(ShowsValue(screen, kScoreArea, scale, "SCORE      20"));
  EXPECT_TRUE(ShowsValue(screen, kLevelArea, scale, "     1"));
}

TEST_F(BoardTest, BestScoreOfTheModePlayedRisesAndSurvivesTheNextStart) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.board.HiScore(GameMode::Endless) = 70;
  s.board.Score() = 120;
  s.board.Time() = 1;
  s.Tick();
  EXPECT_EQ(s.board.HiScore(GameMode::Puzzle), 120);
  EXPECT_EQ(s.board.HiScore(GameMode::Endless), 70);
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  EXPECT_EQ(s.board.HiScore(GameMode::Puzzle), 120);
  s.board.Score() = 119;
  s.board.Time() = 1;
  s.Tick();
  EXPECT_EQ(s.board.HiScore(GameMode::Puzzle), 120) << "a lower score leaves the best alone";
}

TEST_F(BoardTest, MarkTargetsCountsTheCellsAroundTheCursorOnTheBoard) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  struct Case {
    int col, row;
    int targets;
  } cases[] = {
      {.col = 0, .row = 0, .targets = 4},
      {.col = 5, .row = 5, .targets = 4},
      {.col = 0, .row = 3, .targets = 6},
      {.col = 2, .row = 2, .targets = 9},
  };
  for (const Case& c : cases) {
    s.Layout({"......", "......", "......", "......", "......", "......"}, c.col, c.row);
    EXPECT_EQ(s.CountPanels(P::Target), c.targets) << c.col << "," << c.row;
  }
  s.Layout({"......", ".1....", "......", "......", "......", "......"}, 1, 1);
  EXPECT_EQ(s.CountPanels(P::Target), 8) << "a filled cursor cell is no target";
  EXPECT_EQ(s.board.MarkTargets(), 8) << "targets already marked count again";
}
}  // namespace
