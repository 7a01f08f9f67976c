// The puzzle mode: scattering black panels, their strengths, stage clears.
#include <gtest/gtest.h>

#include "support/scene.h"

namespace {
using B = BoardState;
using P = PanelState;
using Rows = std::array<std::string, 6>;

// Plays the puzzle mode on a whole scene, from scattering the black panels to clearing a stage.
// Most tests lay out a known board, set level, time or score directly, and then either call
// PlaceBlocks or let frames run. Where the outcome hangs on chance, values are queued in the
// random source first, so that the order of draws becomes part of what is checked. The others look
// only at counts and places that hold for any draw.
constexpr Rows kEmpty = {"......", "......", "......", "......", "......", "......"};

// A uniform value that draws cell index i (0 to 5) as floor(6u).
constexpr float Cell(int i) { return (static_cast<float>(i) + 0.5f) / 6.0f; }

struct PuzzleTest : ::testing::Test {
  Scene s;
  // Goes by colour and not by state, so black panels that are still appearing count as well.
  int CountBlack() {
    int n = 0;
    for (int c = 0; c < 6; ++c) {
      for (int r = 0; r < 6; ++r) n += s.board.Panel(c, r).GetColor() == PanelColor::Black;
    }
    return n;
  }
};

TEST_F(PuzzleTest, ANewGameScattersTwoBlackFivesOutsideTheNineTargets) {
  // No draws are queued, so the checks must hold wherever the panels fall; twenty games try a
  // range of places.
  for (int game = 0; game < 20; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    s.StartGame(GameMode::Puzzle);
    s.Ticks(13);
    EXPECT_EQ(s.board.State(), B::Placing) << "frame 13";
    s.Tick();
    EXPECT_EQ(s.board.State(), B::Placing) << "frame 14";
    s.Tick();
    EXPECT_EQ(s.board.State(), B::Waiting) << "frame 15: judged, nothing merges";
    EXPECT_EQ(s.board.Time(), 1000);
    s.Tick();
    EXPECT_EQ(s.board.Time(), 999) << "frame 16 is the first waiting frame";
    EXPECT_EQ(CountBlack(), 2);
    for (int c = 0; c < 6; ++c) {
      for (int r = 0; r < 6; ++r) {
        const CPanel& p = s.board.Panel(c, r);
        const bool inner = c >= 1 && c <= 3 && r >= 1 && r <= 3;
        if (p.GetColor() == PanelColor::Black) {
          EXPECT_FALSE(inner) << c << "," << r;
          EXPECT_EQ(p.GetNumber(), 5);
        }
        // Checks both ways: the nine cells of columns and rows 1 to 3 are targets, and no cell
        // outside them is.
        EXPECT_EQ(p.GetState() == P::Target, inner) << c << "," << r;
      }
    }
  }
}

TEST_F(PuzzleTest, ADrawOnATargetOrABlackCellIsDrawnAgainColumnFirst) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.Layout({"a.....", "......", "......", "......", "......", "...3.."}, 2, 2);
  s.random.Append({Cell(2), Cell(2),  // a target
                   Cell(0), Cell(0),  // already black
                   Cell(3), Cell(5),  // free, though it holds a white 3
                   0.5f,              // strength
                   Cell(4), Cell(0), 0.5f});
  // Starting the game may draw too, so only the draws from here on are counted.
  const std::size_t drawn = s.random.Drawn();
  s.board.PlaceBlocks();
  // A refused cell costs its column and row but no strength: three pairs and a strength make 7,
  // one pair and a strength make 3.
  EXPECT_EQ(s.random.Drawn() - drawn, 10u) << "every draw in its order, none more";
  EXPECT_EQ(s.random.Remaining(), 0u);
  EXPECT_EQ(s.Read(), (Rows{"a...e.", "......", "......", "......", "......", "...e.."}));
  EXPECT_EQ(s.board.Panel(3, 5).GetState(), P::Appear);
  EXPECT_EQ(s.board.State(), B::Placing);
}

TEST_F(PuzzleTest, StrengthFallsWithTheLevel) {
  struct Case {
    std::int16_t level;
    float u;
    std::int16_t strength;
  } cases[] = {
      {.level = 1, .u = 0.99f, .strength = 5},  {.level = 3, .u = 0.99f, .strength = 5},
      {.level = 4, .u = 0.99f, .strength = 5},  {.level = 7, .u = 0.99f, .strength = 5},
      {.level = 8, .u = 0.49f, .strength = 5},  {.level = 8, .u = 0.5f, .strength = 4},
      {.level = 11, .u = 0.99f, .strength = 4}, {.level = 12, .u = 0.34f, .strength = 4},
      {.level = 12, .u = 0.99f, .strength = 3}, {.level = 16, .u = 0.99f, .strength = 2},
      {.level = 16, .u = 0.74f, .strength = 3}, {.level = 20, .u = 0.99f, .strength = 1},
      {.level = 20, .u = 0.79f, .strength = 2}, {.level = 24, .u = 0.99f, .strength = 1},
      {.level = 24, .u = 0.5f, .strength = 2},  {.level = 24, .u = 0.49f, .strength = 3},
      {.level = 100, .u = 0.0f, .strength = 5}, {.level = 100, .u = 0.99f, .strength = 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
    s.Layout(kEmpty, 2, 2);
    s.board.Level() = c.level;
    // Each three values are column, row and strength. The corners lie outside the targets, so the
    // first panel takes (0, 0) at once, and only that one is read.
    s.random.Append({Cell(0), Cell(0), c.u, Cell(5), Cell(5), c.u, Cell(0), Cell(5), c.u});
    s.board.PlaceBlocks();
    EXPECT_EQ(s.board.Panel(0, 0).GetNumber(), c.strength) << "level " << c.level << ", u " << c.u;
  }
}

TEST_F(PuzzleTest, AStageClearCreditsTheTimeShownAndScattersALargerSet) {
  struct Case {
    std::int16_t level;
    std::int16_t time_before_frame;
    std::int32_t bonus;
    std::int16_t new_level;
    std::int16_t new_time;
    int new_panels;
  } cases[] = {
      {.level = 1, .time_before_frame = 852, .bonus = 86, .new_level = 2, .new_time = 901, .new_panels = 2},
      {.level = 7, .time_before_frame = 852, .bonus = 86, .new_level = 8, .new_time = 851 + 225, .new_panels = 2},
      {.level = 8, .time_before_frame = 852, .bonus = 86, .new_level = 9, .new_time = 851 + 250, .new_panels = 3},
      {.level = 16,
       .time_before_frame = 11,
       .bonus = 1,
       .new_level = 17,
       .new_time = 10 + (17 + 2) * 25,
       .new_panels = 4},
      // The time is held at its limit.
      {.level = 1, .time_before_frame = 32767, .bonus = 3277, .new_level = 2, .new_time = 32767, .new_panels = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
    s.Layout(kEmpty, 2, 2);
    s.board.Level() = c.level;
    // Starting from 1000 shows that the bonus is added to the score and does not replace it.
    s.board.Score() = 1000;
    s.board.Time() = c.time_before_frame;
    s.Tick();  // a waiting frame with no black panel left
    EXPECT_EQ(s.board.Score(), 1000 + c.bonus);
    EXPECT_EQ(s.board.Level(), c.new_level);
    EXPECT_EQ(s.board.Time(), c.new_time);
    EXPECT_EQ(CountBlack(), c.new_panels);
    EXPECT_EQ(s.board.State(), B::Placing);
    s.Ticks(3);
    EXPECT_EQ(s.board.State(), B::Waiting);
    EXPECT_EQ(s.CountPanels(P::Target), 9) << "the old targets were spared";
  }
}

TEST_F(PuzzleTest, NoStageClearUntilTheChainThatBrokeTheLastBlackPanelHasEnded) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  // The 4s merge and break the black 5 at once; the 2 they count up makes a
  // line of 3s, whose vanish makes the 1 below a 2 beside another 2.
  s.Layout({"..4...", "...e..", ".323..", "..1...", "..2...", "......"}, 1, 1);
  // The click puts down the current panel, so the 4 must be set beforehand to meet the 4 above the
  // clicked cell.
  s.board.Current() = 4;
  s.board.Time() = 500;
  s.ClickCell(2, 1);
  s.Tick();
  const std::int16_t time_left = s.board.Time();
  int frames = 0;
  // The limit of 100 frames turns a board that never clears into a failure instead of an endless
  // loop.
  while (s.board.Level() == 1 && frames < 100) {
    if (s.board.State() == B::Vanishing || s.board.State() == B::Adding) {
      // The last black panel is already gone during these steps while the level is still 1, so its
      // absence alone must not clear the stage.
      EXPECT_EQ(CountBlack(), 0);
    }
    s.Tick();
    ++frames;
  }
  ASSERT_EQ(s.board.Level(), 2) << "no stage clear within " << frames << " frames; the board is in " << s.board.State();
  EXPECT_EQ(s.board.MergedTotal(), 2 + 3 + 2) << "three merge steps ran first";
  EXPECT_EQ(s.board.Chain(), 3);
  // The time bonus is the whole score: the three merges added nothing to it.
  EXPECT_EQ(s.board.Score(), (time_left + 9) / 10);
  // The chain cost no time, and reaching level 2 adds 2 * 25 = 50.
  EXPECT_EQ(s.board.Time(), time_left + 50);
  EXPECT_EQ(CountBlack(), 2);
}

TEST_F(PuzzleTest, AtHighLevelsOnlyTheUsableCellsAreTaken) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.Layout(kEmpty, 2, 2);
  s.board.Level() = 300;  // (300 - 1) \ 8 + 2 = 39 panels, 27 cells to take
  s.board.PlaceBlocks();
  // 36 cells less the 9 targets leave 27. As a draw on a taken cell is repeated, trying to place a
  // 28th panel would never end.
  EXPECT_EQ(CountBlack(), 27);
  EXPECT_EQ(s.CountPanels(P::Target), 9);
  s.Ticks(3);
  EXPECT_EQ(s.board.State(), B::Waiting);
  EXPECT_EQ(s.board.Level(), 300) << "no stage clear while black panels stand";
}
}  // namespace
