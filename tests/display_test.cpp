// The game screen as the player sees it: the first frame, which panels each
// board state repaints, "GAME OVER" on top, and the value areas and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "board/number_text.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {
using B = BoardState;
using M = GameMode;
using P = PanelState;

struct DisplayTest : ::testing::Test {
  Scene s;
  Surface& shown() { return s.frm.PicGame; }
  float Points(int base) const { return static_cast<float>(base) * s.frm.FontScale; }
};

// The first frame of a game, as a whole picture: the background, the mode's
// name and the headings, row 0 of the board as six white boxes, the three
// panels to come, and score, level and time at their start. The level
// area's fill covers the top row of the "TIME" heading.
TEST_F(DisplayTest, TheFirstFrameOfAGame) {
  struct Case {
    GameMode mode;
    const char* name;
  } cases[] = {{.mode = M::Endless, .name = "HITASURA"}, {.mode = M::Puzzle, .name = "PUZZLE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene fresh;
    fresh.random.Append({0.0f, 0.2f, 0.9f});  // 1, then 2 and 5 to follow
    fresh.StartGame(c.mode);
    fresh.Tick();
    Sketch expected(fresh.frm.FontScale);
    expected.Text(kModeNames[static_cast<std::size_t>(c.mode)].at, Shade::Blue, c.name)
        .Text(kHeadings[0].at, Shade::Red, "PANEL")
        .Text(kHeadings[1].at, Shade::Red, "LEVEL")
        .Text(kHeadings[2].at, Shade::Red, "TIME");
    for (int col = 0; col < kBoardCells; ++col) expected.Fill(CellArea(col, 0), Shade::White);
    const Surface& sheet = fresh.frm.PicPanels;
    expected.Face(kPreviews[0], sheet, 1).Face(kPreviews[1], sheet, 2).Face(kPreviews[2], sheet, 5);
    for (const ValueArea& area : {kScoreArea, kLevelArea, kTimeArea}) expected.Fill(area.area, Shade::Background);
    expected.Text(ValueTextAt(kScoreArea), Shade::Blue, "SCORE       0")
        .Text(ValueTextAt(kLevelArea), Shade::Blue, "     1")
        .Text(ValueTextAt(kTimeArea), Shade::Blue, "   100");
    EXPECT_TRUE(SameArea(fresh.host.screen, expected.Picture(), kWholePicture));

    fresh.Tick();
    for (int col = 0; col < kBoardCells; ++col) {
      const Rect cell = CellArea(col, 0);
      EXPECT_TRUE(ShowsFace(fresh.host.screen, cell.x0, cell.y0, sheet, 0)) << "frame 2: row 0 shows its empty faces";
    }
  }
}

TEST_F(DisplayTest, EachBoardStateRepaintsOnlyThePanelsItAdmits) {
  struct Case {
    BoardState board_state;
    std::vector<PanelState> painted;  // the states in which a dirty panel is repainted
  } cases[] = {
      {.board_state = B::Opening, .painted = {P::Appear}},
      {.board_state = B::Waiting, .painted = {P::Still, P::Target, P::Appear, P::Vanish, P::Change}},
      {.board_state = B::Placing, .painted = {P::Still, P::Appear}},
      {.board_state = B::Vanishing, .painted = {P::Vanish}},
      {.board_state = B::Adding, .painted = {P::Change}},
      {.board_state = B::Over, .painted = {P::Still, P::Target, P::Appear, P::Vanish, P::Change}},
      {.board_state = static_cast<BoardState>(5), .painted = {}},
  };
  constexpr Color kUnpainted = Bgr(0x123456);
  const Rect cell = CellArea(5, 5);
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  for (const Case& c : cases) {
    for (const P panel_state : {P::Still, P::Target, P::Appear, P::Vanish, P::Change}) {
      s.board.Panel(5, 5).ChangeState(panel_state);
      s.board.State() = c.board_state;
      shown().FillBox(cell.x0, cell.y0, cell.x1 - 1, cell.y1 - 1, kUnpainted);
      s.ForgetWhatIsShown();
      s.Paint();
      const bool repainted = CountColor(shown(), cell, kUnpainted) == 0;
      const bool admitted = std::find(c.painted.begin(), c.painted.end(), panel_state) != c.painted.end();
      EXPECT_EQ(repainted, admitted) << "board state " << c.board_state << ", panel state " << panel_state;
    }
  }
}

// The pixels of `shown` in `color` as white on black, the rest black.
Surface PixelsOf(const Surface& shown, Color color) {
  Surface found(shown.Width(), shown.Height());
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) found.MutableRow(y)[x] = shown.Pixel(x, y) == color ? Shade::White : 0;
  }
  return found;
}

// From the frame the game ends in to the end of the wipe under it, the
// yellow on the screen is "GAME OVER" whole, and nothing else: the pixels it
// inks fully, which show its colour whatever lies under it.
TEST_F(DisplayTest, GameOverStaysWholeOverTheWipe) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "......", "123451", "......", "......", "......"}, 2, 2);
  s.board.Time() = 1;
  s.Tick();
  ASSERT_EQ(s.board.State(), B::Over);
  const Surface text = PixelsOf(TextAlone(kGameWidth, kGameHeight, Shade::Black, kGameOver.at.x, kGameOver.at.y,
                                          Points(kGameOver.at.size), Shade::White, "GAME OVER"),
                                Shade::White);
  EXPECT_GT(CountColor(text, kWholePicture, Shade::White), 200);
  for (int frame = 0; frame <= 6; ++frame) {
    EXPECT_TRUE(SameArea(PixelsOf(s.host.screen, Shade::Yellow), text, kWholePicture))
        << "frame " << frame << " of the wipe";
    s.Tick();
  }
}

// How many pixels of the board are partly covered by a text: of none of the
// colours of the faces, the background or "GAME OVER".
int PartlyCovered(const Surface& shown) {
  int n = 0;
  for (int y = kBoardArea.y0; y < kBoardArea.y1; ++y) {
    for (int x = kBoardArea.x0; x < kBoardArea.x1; ++x) {
      const Color c = shown.Pixel(x, y);
      n += c != Shade::Yellow && c != Shade::DarkGreen && c != Shade::Black && c != Shade::White && c != Shade::Grey &&
           c != Shade::Red && c != Shade::Background;
    }
  }
  return n;
}

// "GAME OVER" is drawn on every frame of the ending, over the cells drawn
// afresh beneath it (here the nine targets, which become empty cells) and
// over those left as they were: on every frame it looks as it did on the
// first, its edges blended once over the empty faces, not hardened by
// being laid over themselves again.
TEST_F(DisplayTest, GameOverLooksTheSameOnEveryFrame) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.Layout({"......", "......", "......", "......", "......", "......"}, 2, 2);
  s.board.Time() = 1;
  Sketch once(s.frm.FontScale);
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) once.Face({CellArea(c, r).x0, CellArea(c, r).y0}, s.frm.PicPanels, 0);
  }
  once.Text(kGameOver.at, Shade::Yellow, "GAME OVER");

  s.Tick();
  ASSERT_EQ(s.board.State(), B::Over);
  const int first = PartlyCovered(s.host.screen);
  EXPECT_GT(first, 300) << "the text's edges are blended";
  EXPECT_TRUE(SameArea(s.host.screen, once.Picture(), kBoardArea)) << "frame 1";
  s.Ticks(9);
  ASSERT_EQ(s.board.State(), B::Over);
  EXPECT_EQ(PartlyCovered(s.host.screen), first) << "frame 10";
  EXPECT_TRUE(SameArea(s.host.screen, once.Picture(), kBoardArea)) << "frame 10";
}

// Once the first frame has drawn them, the value areas are written again as
// their values change: each area then shows its new text alone, where the
// first frame put it, whether the text grows, shrinks or stays.
TEST_F(DisplayTest, EachValueAreaShowsItsNewTextAloneWhereTheFirstFrameWroteIt) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  struct Values {
    const char* change;
    std::int32_t score;
    std::int16_t level;
    std::int16_t time;  // before the frame, which takes one off
    const char* score_text;
    const char* level_text;
    const char* time_text;
  } frames[] = {
      {.change = "all wider",
       .score = 12345678,
       .level = 888,
       .time = 8889,
       .score_text = "SCORE12345678",
       .level_text = "   888",
       .time_text = "   889"},
      {.change = "all narrower",
       .score = 5,
       .level = 2,
       .time = 12,
       .score_text = "SCORE       5",
       .level_text = "     2",
       .time_text = "     2"},
      {.change = "the time alone",
       .score = 5,
       .level = 2,
       .time = 11,
       .score_text = "SCORE       5",
       .level_text = "     2",
       .time_text = "     1"},
      {.change = "nothing shown",
       .score = 5,
       .level = 2,
       .time = 10,
       .score_text = "SCORE       5",
       .level_text = "     2",
       .time_text = "     1"},
      {.change = "the score alone, by its last digits",
       .score = 15,
       .level = 2,
       .time = 9,
       .score_text = "SCORE      15",
       .level_text = "     2",
       .time_text = "     1"},
      {.change = "the level alone",
       .score = 15,
       .level = 10,
       .time = 8,
       .score_text = "SCORE      15",
       .level_text = "    10",
       .time_text = "     1"},
  };
  for (const Values& v : frames) {
    SCOPED_TRACE(v.change);
    s.board.Score() = v.score;
    s.board.Level() = v.level;
    s.board.Time() = v.time;
    s.Tick();
    ASSERT_EQ(s.board.State(), B::Waiting);
    const std::pair<const ValueArea&, const char*> shown_values[] = {
        {kScoreArea, v.score_text}, {kLevelArea, v.level_text}, {kTimeArea, v.time_text}};
    for (const auto& [value, text] : shown_values) EXPECT_TRUE(ShowsValue(s.host.screen, value, s.frm.FontScale, text));
  }
}

TEST_F(DisplayTest, ValueTexts) {
  struct Case {
    GameMode mode;
    BoardState state;
    std::int16_t merge_count = 0;
    std::int16_t chain = 0;
    std::int32_t score = 0;
    const char* want;
  } scores[] = {
      {.mode = M::Endless, .state = B::Waiting, .want = "SCORE       0"},
      {.mode = M::Endless, .state = B::Waiting, .score = 12345678, .want = "SCORE12345678"},
      // Nine digits keep their last eight.
      {.mode = M::Endless, .state = B::Waiting, .score = 123456789, .want = "SCORE23456789"},
      {.mode = M::Endless, .state = B::Vanishing, .merge_count = 3, .chain = 2, .want = "      30 \u00D7 4"},
      {.mode = M::Endless, .state = B::Vanishing, .merge_count = 36, .chain = 32767, .want = "\u00D7 1073676289"},
      // The puzzle mode always shows the score.
      {.mode = M::Puzzle, .state = B::Vanishing, .merge_count = 3, .chain = 2, .score = 140, .want = "SCORE     140"},
      {.mode = M::Endless, .state = B::Adding, .merge_count = 3, .chain = 2, .score = 140, .want = "SCORE     140"},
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
  } times[] = {{.time = 0, .want = 0},  {.time = 1, .want = 1},      {.time = 10, .want = 1},
               {.time = 11, .want = 2}, {.time = 1000, .want = 100}, {.time = 32767, .want = 3277}};
  for (const Shown& t : times) EXPECT_EQ(ShownTime(t.time), t.want) << t.time;
  EXPECT_EQ(RightAligned(3277, 6), "  3277");
  EXPECT_EQ(RightAligned(-5, 6), "    -5");
}
}  // namespace
