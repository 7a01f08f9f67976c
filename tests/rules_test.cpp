// Merges, count-ups, chains and what merge steps earn, as scenes of play.
#include <gtest/gtest.h>

#include <limits>

#include "support/scene.h"

namespace {
using B = BoardState;
using P = PanelState;
using Rows = std::array<std::string, 6>;

// The fixture drives one Scene through every test. A test starts a game, writes the counters it
// needs straight into the board, and calls Play to lay out panels, click and tick until the board
// rests; it then reads the counters back. StartAndOpen has to come first, and the counters have to
// be set before Play, whose ticks already use them. Table-driven tests start a new game for each
// row, so one row's result does not feed the next.
struct RulesTest : ::testing::Test {
  Scene s;
  // Lays out the board, sets the number to place, clicks (col, row) and
  // runs frames until the board waits again or the game is over.
  void Play(const Rows& rows, int cur_col, int cur_row, std::int16_t current, int col, int row) {
    s.Layout(rows, cur_col, cur_row);
    s.board.Current() = current;
    // Guards the tables: a click on a cell that is not a target is not taken, so a wrong cursor or
    // press would otherwise show up only later as a puzzling state.
    ASSERT_EQ(s.board.Panel(col, row).GetState(), P::Target);
    s.ClickCell(col, row);
    // This tick takes the click and places the panel, so Current has to be set before it. In the
    // endless mode it also costs one unit of time, hence 899 from 900.
    s.Tick();
    ASSERT_EQ(s.board.State(), B::Placing);
    RunToRest();
  }
  void RunToRest() {
    // An empty string means the board came to rest within 200 frames. An ASSERT here leaves only
    // this helper, so the calling test still goes on to its own checks.
    ASSERT_EQ(RunFramesUntil(s.board, {B::Waiting, B::Over}, 200, [this] { s.Tick(); }), "");
  }
};

// Level and merged total are written separately, so a scene has to keep them in step: the level is
// the total / 20 + 1, as with 78, which gives 3 + 1 = 4.
struct Before {
  std::int16_t merged_total = 0;
  std::int16_t chain = 0;
  std::int16_t level = 1;
  std::int32_t score = 0;
  std::int16_t time = 900;
};
struct After {
  // Counts the last merge step alone: a pair followed by a line of three leaves 3, not 5.
  std::int16_t merge_count = 0;
  std::int16_t chain = 0;
  std::int16_t merged_total = 0;
  std::int16_t level = 0;
  std::int32_t score = 0;
  std::int16_t time = 0;  // the time left once the board waits again
  // Scenes leave this out, so the 0 is still checked: their last step counted nothing up.
  std::int16_t add_count = 0;
};
struct CellAt {
  int col = 0;
  int row = 0;
};

// Each string is a row from the top and each character a column. A dot is an empty cell, a digit a
// white panel, and a letter a black one, with d for 4 and e for 5.
constexpr Rows kPairOf3s = {"......", ".3....", "......", "......", "......", "......"};
constexpr std::int32_t kMaxScore = std::numeric_limits<std::int32_t>::max();

// Unless a scene says otherwise, the 3 placed at (2, 1) beside the 3 at
// (1, 1) makes an isolated pair; the click frame takes one from the time.
struct MergeScene {
  // The scenes name their fields, and C++ wants designated initializers in declaration order, so
  // moving a field here means reordering the tables too.
  const char* name;
  Rows rows = kPairOf3s;
  CellAt cursor = {.col = 2, .row = 2};
  std::int16_t current = 3;
  CellAt press = {.col = 2, .row = 1};
  Before before = {};
  After after;
};

// A step earns 10 * count * chain * chain points and count * (chain - 1) * (chain - 1) * factor
// time, where the factor is 10 - level / 5 but at least 1. A pair at chain 3 reaching level 5
// gives 10 * 2 * 9 = 180 points and 2 * 4 * 9 = 72 time; the old level 4 would have given 80. The
// merged total grows by twice the count. At chain 32767 the points come to about 21 billion, so
// the sum has to be held before it is narrowed to 32 bits.
const MergeScene kEndlessScenes[] = {
    {.name = "first isolated pair",
     .after = {.merge_count = 2, .chain = 1, .merged_total = 4, .level = 1, .score = 20, .time = 899}},
    {.name = "second isolated pair of a chain",
     .before = {.merged_total = 4, .chain = 1, .level = 1, .score = 20},
     .after = {.merge_count = 2, .chain = 2, .merged_total = 8, .level = 1, .score = 100, .time = 899 + 20}},
    {.name = "a pair of 4s counts a 2 up into a line of 3s",
     .rows = {"..4...", "......", ".323..", "......", "......", "......"},
     .cursor = {.col = 1, .row = 1},
     .current = 4,
     .after = {.merge_count = 3, .chain = 2, .merged_total = 10, .level = 1, .score = 140, .time = 899 + 30}},
    {.name = "level 1 to 2",
     .before = {.merged_total = 18, .chain = 0, .level = 1},
     .after = {.merge_count = 2, .chain = 1, .merged_total = 22, .level = 2, .score = 20, .time = 899}},
    {.name = "the time factor comes from the new level",
     .before = {.merged_total = 78, .chain = 2, .level = 4},
     .after = {.merge_count = 2, .chain = 3, .merged_total = 82, .level = 5, .score = 180, .time = 899 + 72}},
    {.name = "factor 2 at level 44",
     .before = {.merged_total = 856, .chain = 1, .level = 43},
     .after = {.merge_count = 2, .chain = 2, .merged_total = 860, .level = 44, .score = 80, .time = 899 + 4}},
    {.name = "factor 1 from level 45",
     .before = {.merged_total = 876, .chain = 1, .level = 44},
     .after = {.merge_count = 2, .chain = 2, .merged_total = 880, .level = 45, .score = 80, .time = 899 + 2}},
    {.name = "factor held at 1 at level 50",
     .before = {.merged_total = 976, .chain = 1, .level = 49},
     .after = {.merge_count = 2, .chain = 2, .merged_total = 980, .level = 50, .score = 80, .time = 899 + 2}},
    // The pair of 5s counts the 1 up beside a 2 and the 3 up beside a 4.
    {.name = "two groups made by one count-up step",
     .rows = {"......", ".5....", "2134..", "......", "......", "......"},
     .cursor = {.col = 3, .row = 1},
     .current = 5,
     .after = {.merge_count = 4, .chain = 2, .merged_total = 12, .level = 1, .score = 180, .time = 899 + 40}},
    // Past the fields' widths every sum is held at its largest value.
    {.name = "time held at its limit",
     .before = {.chain = 100, .time = 32760},
     .after = {.merge_count = 2, .chain = 101, .merged_total = 4, .level = 1, .score = 204020, .time = 32767}},
    {.name = "score held at its limit",
     .before = {.score = kMaxScore - 5},
     .after = {.merge_count = 2, .chain = 1, .merged_total = 4, .level = 1, .score = kMaxScore, .time = 899}},
    {.name = "merged total and level held",
     .before = {.merged_total = 32765, .level = 1639},
     .after = {.merge_count = 2, .chain = 1, .merged_total = 32767, .level = 1639, .score = 20, .time = 899}},
    {.name = "chain held at its limit",
     .before = {.chain = 32767},
     .after = {.merge_count = 2, .chain = 32767, .merged_total = 4, .level = 1, .score = kMaxScore, .time = 32767}},
};

// Each scene sets all five counters, then compares them after the whole chain has played out, so
// score and time are sums over its steps while the merge count is not.
TEST_F(RulesTest, MergeStepsInTheEndlessMode) {
  for (const MergeScene& m : kEndlessScenes) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
    s.board.MergedTotal() = m.before.merged_total;
    s.board.Chain() = m.before.chain;
    s.board.Level() = m.before.level;
    s.board.Score() = m.before.score;
    s.board.Time() = m.before.time;
    Play(m.rows, m.cursor.col, m.cursor.row, m.current, m.press.col, m.press.row);
    EXPECT_EQ(s.board.State(), B::Waiting);
    EXPECT_EQ(s.board.MergeCount(), m.after.merge_count);
    EXPECT_EQ(s.board.Chain(), m.after.chain) << "the chain outlives a step that counted nothing up";
    EXPECT_EQ(s.board.MergedTotal(), m.after.merged_total);
    EXPECT_EQ(s.board.Level(), m.after.level);
    EXPECT_EQ(s.board.Score(), m.after.score);
    EXPECT_EQ(s.board.Time(), m.after.time);
    EXPECT_EQ(s.board.AddCount(), m.after.add_count);
  }
}

TEST_F(RulesTest, ThePuzzleModeMergesAlikeButScoresNothing) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.board.Time() = 900;
  // With a chain of 1 already running, the endless mode would pay 80 points and 20 time for this
  // pair, so the unchanged score and the 899 show that neither is paid here.
  s.board.Chain() = 1;
  // A black panel far off keeps the stage from being cleared.
  Play({"......", ".3....", "......", "......", "......", ".....e"}, 2, 2, 3, 2, 1);
  EXPECT_EQ(s.board.MergeCount(), 2);
  EXPECT_EQ(s.board.Chain(), 2);
  EXPECT_EQ(s.board.MergedTotal(), 2) << "counted once only";
  EXPECT_EQ(s.board.Level(), 1);
  EXPECT_EQ(s.board.Score(), 0);
  EXPECT_EQ(s.board.Time(), 899);
}

// The entries are positional, unlike the merge scenes, so adding or moving a field shifts the
// meaning of every value after it.
struct CountUp {
  const char* name;
  Rows rows;
  int cur_col, cur_row;
  std::int16_t current;
  int col, row;
  // The merge raises this by one before the neighbours are touched, so 0 here means the step runs
  // at chain 1.
  std::int16_t chain_before;
  Rows after;  // the board once it waits again
  std::int16_t chain_after;
};

// Panels beside a vanishing one go up by one, each at most once per step. The black cases fit one
// rule: a panel breaks when its number plus the chain exceeds 5, so 5 + 1 and 4 + 2 break while 4
// + 1 holds and keeps its number. No case leads to a further merge, so every chain ends at 0.
const CountUp kCountUps[] = {
    {"a white 5 wraps to 1", {"......", ".35...", "......", "......", "......", "......"}, 1, 2, 3, 0, 1, 0,
     {"......", "..1...", "......", "......", "......", "......"}, 0},
    // An L of three 3s: the 2 in its crook touches two of them.
    {"between two vanishing panels one up only", {"......", ".32...", "..3...", "......", "......", "......"}, 0, 2,
     3, 1, 2, 0, {"......", "..3...", "......", "......", "......", "......"}, 0},
    {"white and black of one number never pair", {"......", ".e....", "......", "......", "......", "......"}, 2, 2,
     5, 2, 1, 0, {"......", ".e5...", "......", "......", "......", "......"}, 0},
    {"a black 5 breaks at chain 1", {"......", ".3e...", "......", "......", "......", "......"}, 1, 2, 3, 0, 1, 0,
     {"......", "......", "......", "......", "......", "......"}, 0},
    {"a black 4 holds at chain 1", {"......", ".3d...", "......", "......", "......", "......"}, 1, 2, 3, 0, 1, 0,
     {"......", "..d...", "......", "......", "......", "......"}, 0},
    {"a black 4 breaks at chain 2", {"......", ".3d...", "......", "......", "......", "......"}, 1, 2, 3, 0, 1, 1,
     {"......", "......", "......", "......", "......", "......"}, 0},
};

TEST_F(RulesTest, CountUpsAroundVanishingPanels) {
  for (const CountUp& c : kCountUps) {
    SCOPED_TRACE(c.name);
    // Black panels count up alike in either mode; the endless mode has no
    // stage clear to scatter new ones.
    ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
    s.board.Chain() = c.chain_before;
    Play(c.rows, c.cur_col, c.cur_row, c.current, c.col, c.row);
    EXPECT_EQ(s.Read(), c.after);
    EXPECT_EQ(s.board.Chain(), c.chain_after);
  }
}

TEST_F(RulesTest, AChainStepStartsEverySevenFramesWithTheCountUpsFrozenMeanwhile) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  // Only the 2 directly below the pair goes up. The 3s on its diagonals stay as they are, which is
  // what lets the row become 3, 3, 3.
  s.Layout({"..4...", "......", ".323..", "......", "......", "......"}, 1, 1);
  s.board.Current() = 4;
  s.ClickCell(2, 1);
  s.Tick();  // W
  s.Ticks(2);
  // F = W + 2: the pair of 4s merges and the 2 below it counts up to 3.
  ASSERT_EQ(s.board.State(), B::Vanishing);
  CPanel& counted = s.board.Panel(2, 2);
  // The board is already at F when the loop begins, so the first pass checks without ticking and
  // the loop covers five frames with four ticks.
  for (int f = 0; f <= 4; ++f) {
    SCOPED_TRACE("F + " + std::to_string(f));
    if (f > 0) s.Tick();
    EXPECT_EQ(s.board.State(), B::Vanishing);
    EXPECT_EQ(counted.GetState(), P::Change);
    EXPECT_EQ(counted.GetCountdown(), 1) << "frozen while the pair vanishes";
    // While panels vanish the text shows this step's points before the chain factor, then the
    // chain squared: 2 * 10 and 1 here, 3 * 10 and 4 in the second step.
    EXPECT_EQ(s.board.ScoreString(), "      20 \u00D7 1");
  }
  s.Tick();  // F + 5
  EXPECT_EQ(s.board.State(), B::Adding);
  EXPECT_EQ(s.board.ScoreString(), "SCORE      20");
  s.Tick();  // F + 6
  EXPECT_EQ(s.board.State(), B::Adding);
  s.Tick();  // F + 7: the line of 3s merges as the second step
  EXPECT_EQ(s.board.State(), B::Vanishing);
  EXPECT_EQ(s.board.Chain(), 2);
  EXPECT_EQ(s.board.ScoreString(), "      30 \u00D7 4");
  s.Ticks(5);  // F + 12
  // The second step touches no neighbour, so the board goes from Vanishing straight to Waiting
  // without an Adding phase. The total is 20 + 30 * 4 = 140.
  EXPECT_EQ(s.board.State(), B::Waiting);
  EXPECT_EQ(s.board.ScoreString(), "SCORE     140");
}

TEST_F(RulesTest, AStepThatTouchesOnlyAnUnbrokenBlackPanelEndsTheChain) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.Layout({"......", ".3d...", "......", "......", "......", "......"}, 1, 2);
  s.board.Current() = 3;
  s.ClickCell(0, 1);
  std::vector<BoardState> states;
  // States are recorded only when they change, so the list checks their order and not their
  // length. At the pace of the timing test above, the board waits again on the tenth tick, within
  // the twelve run here.
  for (int frame = 0; frame < 12; ++frame) {
    s.Tick();
    if (states.empty() || states.back() != s.board.State()) states.push_back(s.board.State());
  }
  EXPECT_EQ(states, (std::vector<BoardState>{B::Placing, B::Vanishing, B::Adding, B::Waiting}));
  EXPECT_EQ(s.board.Chain(), 0);
  // The step touched a neighbour, so it passes through Adding, yet nothing new merges and the
  // chain falls to 0.
  EXPECT_EQ(s.board.AddCount(), 1) << "the black panel counts though it held";
}

// The three cases fill every neighbour of the pressed cell, diagonals included: three in the
// corner, five at the edge, eight inside. The placed 4 matches none of them, so no merge can free
// a cell for the next target.
TEST_F(RulesTest, APlacementThatMergesNothingWithNoEmptyCellAroundItEndsTheGame) {
  struct Case {
    const char* where;
    Rows rows;
    CellAt cursor;
    CellAt press;
  } cases[] = {
      {.where = "corner",
       .rows = {".2....", "31....", "......", "......", "......", "......"},
       .cursor = {.col = 1, .row = 1},
       .press = {.col = 0, .row = 0}},
      {.where = "edge",
       .rows = {"......", "13....", ".2....", "31....", "......", "......"},
       .cursor = {.col = 1, .row = 2},
       .press = {.col = 0, .row = 2}},
      {.where = "inside",
       .rows = {"......", ".121..", ".3.3..", ".121..", "......", "......"},
       .cursor = {.col = 1, .row = 1},
       .press = {.col = 2, .row = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
    // Starts above 0 so that the later check proves the failed placement reset the chain.
    s.board.Chain() = 3;
    Play(c.rows, c.cursor.col, c.cursor.row, 4, c.press.col, c.press.row);
    EXPECT_EQ(s.board.State(), B::Over);
    EXPECT_EQ(s.board.Chain(), 0);
    EXPECT_EQ(s.CountPanels(P::Target), 0);
  }
}
}  // namespace
