// The game screen as the player sees it: the first frame, which panels each
// board state repaints, "GAME OVER" on top, and the value texts.
#include <gtest/gtest.h>

#include "board/number_text.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {
using B = BoardState;
using M = GameMode;
using P = PanelState;

constexpr Color kWhite = Bgr(0xFFFFFF);
constexpr Color kBlue = Bgr(0xFF0000);
constexpr Color kRed = Bgr(0x0000FF);
constexpr Color kYellow = Bgr(0x00FFFF);

struct DisplayTest : ::testing::Test {
  Scene s;
  Surface& shown() { return s.frm.PicGame; }
  float Points(int base) const { return static_cast<float>(base) * s.frm.FontScale; }
  bool ShowsFace(int x, int y, int number) {
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 64; ++c) {
        if (shown().Pixel(x + c, y + r) != s.frm.PicPanels.Pixel(64 * number + c, r)) return false;
      }
    }
    return true;
  }
};

TEST_F(DisplayTest, TheFirstFrameOfAGame) {
  s.random.Append({0.0f, 0.2f, 0.9f});  // 1, then 2 and 5 to follow
  s.StartGame(GameMode::Endless);
  s.Tick();
  const Surface& g = shown();
  EXPECT_TRUE(AllColor(g, Block(16, 16, 384, 64), kWhite)) << "row 0 as six white boxes";
  EXPECT_TRUE(AllColor(g, Block(0, 80, 424, 336), kBackground)) << "the rest of the board is not drawn yet";
  EXPECT_TRUE(ShowsText(g, Block(424, 0, 216, 80), kBackground, 432, 16, Points(28), kBlue, "HITASURA"));
  EXPECT_TRUE(ShowsText(g, Block(424, 80, 216, 64), kBackground, 432, 80, Points(28), kRed, "PANEL"));
  EXPECT_TRUE(ShowsText(g, Block(424, 208, 216, 64), kBackground, 432, 208, Points(28), kRed, "LEVEL"));
  EXPECT_TRUE(ShowsText(g, Block(424, 272, 216, 64), kBackground, 432, 272, Points(32), kBlue, "     1"));
  // The level area's fill covers the top row of the "TIME" heading's cell.
  EXPECT_TRUE(ShowsText(g, Block(424, 337, 216, 63), kBackground, 432, 336, Points(28), kRed, "TIME"));
  EXPECT_TRUE(ShowsText(g, Block(424, 400, 216, 80), kBackground, 432, 400, Points(32), kBlue, "   100"));
  EXPECT_TRUE(ShowsText(g, Block(0, 416, 424, 64), kBackground, 16, 416, Points(32), kBlue, "SCORE       0"));
  EXPECT_TRUE(ShowsFace(424, 144, 1));
  EXPECT_TRUE(ShowsFace(496, 144, 2));
  EXPECT_TRUE(ShowsFace(568, 144, 5));

  s.Tick();
  EXPECT_TRUE(ShowsFace(16, 16, 0) && ShowsFace(336, 16, 0)) << "frame 2: row 0 shows its empty faces";
}

TEST_F(DisplayTest, ThePuzzleModeNamesItself) {
  s.StartGame(GameMode::Puzzle);
  s.Tick();
  EXPECT_TRUE(ShowsText(shown(), Block(424, 0, 216, 80), kBackground, 432, 16, Points(28), kBlue, "PUZZLE"));
}

TEST_F(DisplayTest, EachBoardStateRepaintsOnlyThePanelsItAdmits) {
  // Bit s of each row: whether a dirty panel in panel state s is repainted.
  struct Case {
    BoardState board_state;
    unsigned painted;
  } cases[] = {
      {B::Opening, 0b00100}, {B::Waiting, 0b11111}, {B::Placing, 0b00101}, {B::Vanishing, 0b01000},
      {B::Adding, 0b10000},  {B::Over, 0b11111},    {static_cast<BoardState>(5), 0},
  };
  constexpr Color kUnpainted = Bgr(0x123456);
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  for (const Case& c : cases) {
    for (int ps = 0; ps <= 4; ++ps) {
      CPanel& panel = s.board.Panel(5, 5);
      panel.ChangeState(static_cast<PanelState>(ps));
      s.board.State() = c.board_state;
      shown().FillBox(336, 336, 399, 399, kUnpainted);
      s.frm.Board().Paint();
      const bool repainted = CountColor(shown(), Block(336, 336, 64, 64), kUnpainted) == 0;
      EXPECT_EQ(repainted, ((c.painted >> ps) & 1u) != 0) << "board state " << c.board_state << ", panel state " << ps;
    }
  }
}

TEST_F(DisplayTest, GameOverStaysWholeOverTheWipe) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "......", "123451", "......", "......", "......"}, 2, 2);
  s.board.Time() = 1;
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Over);
  const Rect text = Block(16, 144, 384, 64);
  const int yellow = CountColor(shown(), text, kYellow);
  EXPECT_GT(yellow, 200);
  for (int frame = 1; frame <= 6; ++frame) {
    s.Tick();
    EXPECT_EQ(CountColor(shown(), text, kYellow), yellow) << "frame " << frame << " of the wipe";
  }
}

TEST_F(DisplayTest, ValueTexts) {
  struct Case {
    GameMode mode;
    BoardState state;
    std::int16_t merge_count, chain;
    std::int32_t score;
    const char* want;
  } scores[] = {
      {M::Endless, B::Waiting, 0, 0, 0, "SCORE       0"},
      {M::Endless, B::Waiting, 0, 0, 12345678, "SCORE12345678"},
      {M::Endless, B::Waiting, 0, 0, 123456789, "SCORE23456789"},  // nine digits keep their last eight
      {M::Endless, B::Vanishing, 3, 2, 0, "      30 \u00D7 4"},
      {M::Endless, B::Vanishing, 36, 32767, 0, "\u00D7 1073676289"},
      {M::Puzzle, B::Vanishing, 3, 2, 140, "SCORE     140"},  // the puzzle mode always shows the score
      {M::Endless, B::Adding, 3, 2, 140, "SCORE     140"},
  };
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  for (const Case& c : scores) {
    s.board.Mode() = c.mode;
    s.board.State() = c.state;
    s.board.MergeCount() = c.merge_count;
    s.board.Chain() = c.chain;
    s.board.Score() = c.score;
    EXPECT_EQ(s.board.ScoreString(), c.want);
  }
  s.board.HiScore(M::Puzzle) = 123456789;
  EXPECT_EQ(s.frm.Board().HiScoreString(M::Endless), "       0");
  EXPECT_EQ(s.frm.Board().HiScoreString(M::Puzzle), "23456789");

  struct Shown {
    std::int16_t time;
    int want;
  } times[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {1000, 100}, {32767, 3277}};
  for (const Shown& t : times) EXPECT_EQ(ShownTime(t.time), t.want) << t.time;
  EXPECT_EQ(RightAligned(3277, 6), "  3277");
  EXPECT_EQ(RightAligned(-5, 6), "    -5");
}
}  // namespace
