// What reaches the screen when the game draws only what would come out
// different: after every tick the player must see exactly the picture that a
// window drawing everything afresh would show.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/scene.h"

namespace {
void PointAt(Scene& s, int x, int y) { s.frm.MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y)); }
void PointAt(Scene& s, Spot p) { PointAt(s, p.x, p.y); }

const Spot kOnEndless = InMenuBand(0), kOnPuzzle = InMenuBand(1), kOnQuit = InMenuBand(kQuitItem);

// The title as a window that has just opened draws it, with the pointer at
// (x, y) and the given best scores.
void ExpectTitleAsIfFresh(Scene& seen, int x, int y, std::int32_t endless_best, std::int32_t puzzle_best) {
  Scene fresh;
  fresh.board.HiScore(GameMode::Endless) = endless_best;
  fresh.board.HiScore(GameMode::Puzzle) = puzzle_best;
  PointAt(fresh, x, y);
  fresh.Tick();
  EXPECT_TRUE(SameArea(seen.host.screen, fresh.host.screen, kWholePicture));
}

TEST(TitleRedraw, ShowsTheItemNowUnderThePointer) {
  Scene s;
  const Spot steps[] = {
      kOnEndless, kOnPuzzle, {kOnPuzzle.x + 10, kOnPuzzle.y + 2}, kOnQuit, {kMenuBands.right + 100, kOnQuit.y},
      kOnEndless,
  };
  for (const Spot& step : steps) {
    PointAt(s, step);
    s.Tick();
    ExpectTitleAsIfFresh(s, step.x, step.y, 0, 0);
  }
}

TEST(TitleRedraw, SleepsOnlyWhileThePictureIsTheOneOnScreen) {
  Scene s;
  EXPECT_FALSE(s.frm.WaitsForInput()) << "the first title frame is still to be drawn";
  PointAt(s, kOnEndless);
  s.Tick();
  EXPECT_TRUE(s.frm.WaitsForInput());
  PointAt(s, kOnEndless.x + 20, kOnEndless.y + 10);  // the same item
  EXPECT_TRUE(s.frm.WaitsForInput());
  const int before = s.host.changes_presented;
  s.Tick();
  EXPECT_EQ(s.host.changes_presented, before) << "a title frame that would come out the same draws nothing";
  PointAt(s, kOnPuzzle);  // the next item
  EXPECT_FALSE(s.frm.WaitsForInput());
  s.Tick();
  EXPECT_TRUE(s.frm.WaitsForInput());
  s.StartGame(GameMode::Endless);
  EXPECT_FALSE(s.frm.WaitsForInput()) << "a game ticks on its own";
}

TEST(TitleRedraw, ShowsABestScoreThatChanged) {
  Scene s;
  PointAt(s, kOnEndless);
  s.Tick();
  s.board.HiScore(GameMode::Endless) = 1234;
  s.Tick();
  ExpectTitleAsIfFresh(s, kOnEndless.x, kOnEndless.y, 1234, 0);
  s.board.HiScore(GameMode::Puzzle) = 56;
  s.Tick();
  ExpectTitleAsIfFresh(s, kOnEndless.x, kOnEndless.y, 1234, 56);
}

// A game, then the title again with the pointer where it was: whether or
// not the game set a new best, the title replaces the game's last frame.
TEST(TitleRedraw, ShowsTheTitleAgainAfterAGame) {
  for (const std::int32_t score : {0, 770}) {
    SCOPED_TRACE(score);
    Scene s;
    PointAt(s, kOnEndless);
    s.Tick();
    ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
    s.board.Score() = score;
    s.board.Time() = 1;
    for (int frame = 0; frame < 20 && s.frm.InGame == WindowState::Game; ++frame) {
      s.Tick();
      // Dismisses the game once it has wiped away.
      if (s.frm.InGame == WindowState::Game) s.ClickCell(0, 0);
    }
    ASSERT_EQ(s.frm.InGame, WindowState::Title);
    s.Tick();
    ExpectTitleAsIfFresh(s, kOnEndless.x, kOnEndless.y, score, 0);
  }
}

// The screen after a game tick, beside the picture that drawing every
// preview and value afresh gives.
void ExpectGameAsIfDrawnAfresh(Scene& s) {
  Surface seen = s.host.screen;
  s.ForgetWhatIsShown();
  s.Paint();
  EXPECT_TRUE(SameArea(seen, s.frm.PicGame, kWholePicture));
}

TEST(GameRedraw, ShowsEveryValueThatChangedInTheSameTick) {
  Scene s;
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  struct Change {
    const char* what;
    std::int32_t score;
    std::int16_t level;
    std::int16_t time;
    std::int16_t current = 0;  // the panel to place, when set
  } changes[] = {
      {.what = "nothing", .score = 0, .level = 1, .time = 1000},
      {.what = "the time alone", .score = 0, .level = 1, .time = 985},
      {.what = "score and level", .score = 50, .level = 2, .time = 985},
      {.what = "all three", .score = 990, .level = 3, .time = 900},
      {.what = "level and the next panel", .score = 990, .level = 4, .time = 900, .current = 5},
      {.what = "the time, by one frame only", .score = 990, .level = 4, .time = 899},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    s.board.Score() = c.score;
    s.board.Level() = c.level;
    s.board.Time() = static_cast<std::int16_t>(c.time + 1);  // the tick counts it down
    if (c.current > 0) s.board.Current() = c.current;
    s.Tick();
    ASSERT_EQ(s.board.State(), BoardState::Waiting);
    ExpectGameAsIfDrawnAfresh(s);
  }
}

TEST(GameRedraw, AWaitingFrameWithNothingNewDrawsNothing) {
  Scene s;
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  s.board.Time() = 500;
  s.Tick();  // shows 50
  s.board.Time() = 500;
  const int before = s.host.changes_presented;
  s.Tick();  // the time shows 50 still, the targets are marked already
  s.Tick();  // 499 shows 50 too
  s.Tick();  // 498 too
  EXPECT_EQ(s.host.changes_presented, before);
}
}  // namespace
