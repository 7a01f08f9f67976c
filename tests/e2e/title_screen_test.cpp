// The title screen in the real window: its picture, and the highlight that
// follows the pointer.
#include <gtest/gtest.h>

#include "game_session.h"

namespace {

TEST_F(GameWindowTest, TitleShowsTheShadowedTitleOnTheBackgroundAndTheMenuInNavy) {
  ASSERT_TRUE(game.PointAt(Point{50, 300}));  // left of the menu
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) {
    const ::testing::AssertionResult title = ShowsTitleScreen(shot);
    return title ? ShowsHighlight(shot, kNoItem) : title;
  }));
}

TEST_F(GameWindowTest, TitleHighlightsTheItemUnderThePointerInBlue) {
  // Each step asks for another picture than the step before, so that no
  // step can pass on a picture left from the one before it.
  const struct {
    Point pointer;
    int item;
  } steps[] = {
      {{300, 240}, 0}, {{140, 240}, kNoItem},  // the band's left edge is not in it
      {{141, 279}, 1}, {{300, 206}, kNoItem},  // just above the first band
      {{300, 207}, 0}, {{500, 400}, kNoItem},  // the band's right edge is not in it
      {{499, 422}, 2}, {{300, 423}, kNoItem},  // just below the last band
      {{300, 351}, 2}, {{300, 350}, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << "pointer at " << step.pointer.x << "," << step.pointer.y);
    ASSERT_TRUE(game.PointAt(step.pointer));
    EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return ShowsHighlight(shot, step.item); }));
  }
}

}  // namespace
