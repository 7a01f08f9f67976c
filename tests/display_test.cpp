// The game screen as the player sees it: the first frame, which panels each
// board state repaints, "GAME OVER" on top, and the value areas and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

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
  bool ShowsFace(int x, int y, int number) { return ::ShowsFace(shown(), x, y, s.frm.PicPanels, number); }
};

TEST_F(DisplayTest, TheFirstFrameOfAGame) {
  s.random.Append({0.0f, 0.2f, 0.9f});  // 1, then 2 and 5 to follow
  s.StartGame(GameMode::Endless);
  s.Tick();
  const Surface& g = shown();
  EXPECT_TRUE(AllColor(g, Block(16, 16, 384, 64), kWhite)) << "row 0 as six white boxes";
  EXPECT_TRUE(AllColor(g, Block(0, 80, 424, 336), Shade::Background)) << "the rest of the board is not drawn yet";
  EXPECT_TRUE(ShowsText(g, Block(424, 0, 216, 80), Shade::Background, 432, 16, Points(28), kBlue, "HITASURA"));
  EXPECT_TRUE(ShowsText(g, Block(424, 80, 216, 64), Shade::Background, 432, 80, Points(28), kRed, "PANEL"));
  EXPECT_TRUE(ShowsText(g, Block(424, 208, 216, 64), Shade::Background, 432, 208, Points(28), kRed, "LEVEL"));
  EXPECT_TRUE(ShowsText(g, Block(424, 272, 216, 64), Shade::Background, 432, 272, Points(32), kBlue, "     1"));
  // The level area's fill covers the top row of the "TIME" heading's cell.
  EXPECT_TRUE(ShowsText(g, Block(424, 337, 216, 63), Shade::Background, 432, 336, Points(28), kRed, "TIME"));
  EXPECT_TRUE(ShowsText(g, Block(424, 400, 216, 80), Shade::Background, 432, 400, Points(32), kBlue, "   100"));
  EXPECT_TRUE(ShowsText(g, Block(0, 416, 424, 64), Shade::Background, 16, 416, Points(32), kBlue, "SCORE       0"));
  EXPECT_TRUE(ShowsFace(424, 144, 1));
  EXPECT_TRUE(ShowsFace(496, 144, 2));
  EXPECT_TRUE(ShowsFace(568, 144, 5));

  s.Tick();
  EXPECT_TRUE(ShowsFace(16, 16, 0) && ShowsFace(336, 16, 0)) << "frame 2: row 0 shows its empty faces";
}

TEST_F(DisplayTest, ThePuzzleModeNamesItself) {
  s.StartGame(GameMode::Puzzle);
  s.Tick();
  EXPECT_TRUE(ShowsText(shown(), Block(424, 0, 216, 80), Shade::Background, 432, 16, Points(28), kBlue, "PUZZLE"));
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
      s.ForgetWhatIsShown();
      s.Paint();
      const bool repainted = CountColor(shown(), Block(336, 336, 64, 64), kUnpainted) == 0;
      EXPECT_EQ(repainted, ((c.painted >> ps) & 1u) != 0) << "board state " << c.board_state << ", panel state " << ps;
    }
  }
}

// The pixels `text` inks fully when drawn at (x, y) in `points`: those that
// show its colour itself whatever lies under it.
std::vector<bool> FullyInked(int x, int y, float points, std::string_view text) {
  constexpr Color kInk = Bgr(0xFFFFFF);
  Surface alone(kGameWidth, kGameHeight);
  alone.SetFont(&OpenedGameFont());
  alone.FontSize = points;
  alone.TextColor = kInk;
  PrintAt(alone, x, y, text);
  std::vector<bool> inked;
  for (int py = 0; py < kGameHeight; ++py) {
    for (int px = 0; px < kGameWidth; ++px) inked.push_back(alone.Pixel(px, py) == kInk);
  }
  return inked;
}

std::vector<bool> PixelsOf(const Surface& shown, Color color) {
  std::vector<bool> found;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) found.push_back(shown.Pixel(x, y) == color);
  }
  return found;
}

// From the frame the game ends in to the end of the wipe under it, the
// yellow on the screen is "GAME OVER" at (75, 144), whole, and nothing else.
TEST_F(DisplayTest, GameOverStaysWholeOverTheWipe) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "......", "123451", "......", "......", "......"}, 2, 2);
  s.board.Time() = 1;
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Over);
  const std::vector<bool> text = FullyInked(75, 144, Points(32), "GAME OVER");
  EXPECT_GT(std::count(text.begin(), text.end(), true), 200);
  for (int frame = 0; frame <= 6; ++frame) {
    EXPECT_TRUE(PixelsOf(s.host.screen, kYellow) == text) << "frame " << frame << " of the wipe";
    s.Tick();
  }
}

// Once the first frame has drawn them, the value areas are written again as
// their values change: each area then shows its new text alone, where the
// first frame put it, whether the text grows, shrinks or stays.
TEST_F(DisplayTest, EachValueAreaShowsItsNewTextAloneWhereTheFirstFrameWroteIt) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  struct Values {
    const char* change;
    std::int32_t score;
    std::int16_t level, time;  // the time before the frame, which takes one off
    const char *score_text, *level_text, *time_text;
  } frames[] = {
      {"all wider", 12345678, 888, 8889, "SCORE12345678", "   888", "   889"},
      {"all narrower", 5, 2, 12, "SCORE       5", "     2", "     2"},
      {"the time alone", 5, 2, 11, "SCORE       5", "     2", "     1"},
      {"nothing shown", 5, 2, 10, "SCORE       5", "     2", "     1"},
      {"the score alone, by its last digits", 15, 2, 9, "SCORE      15", "     2", "     1"},
      {"the level alone", 15, 10, 8, "SCORE      15", "    10", "     1"},
  };
  for (const Values& v : frames) {
    SCOPED_TRACE(v.change);
    s.board.Score() = v.score;
    s.board.Level() = v.level;
    s.board.Time() = v.time;
    s.Tick();
    ASSERT_EQ(s.board.State(), B::Waiting);
    const Surface& screen = s.host.screen;
    EXPECT_TRUE(ShowsText(screen, Block(0, 416, 424, 64), Shade::Background, 16, 416, Points(32), kBlue, v.score_text));
    EXPECT_TRUE(
        ShowsText(screen, Block(424, 272, 216, 64), Shade::Background, 432, 272, Points(32), kBlue, v.level_text));
    EXPECT_TRUE(
        ShowsText(screen, Block(424, 400, 216, 80), Shade::Background, 432, 400, Points(32), kBlue, v.time_text));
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
