// The title screen in the real window: its picture, the highlight that
// follows the pointer, and a press on the item under it.
#include <gtest/gtest.h>

#include "game_session.h"

namespace {

TEST_F(GameWindowTest, TitleShowsTheShadowedTitleOnTheBackgroundAndTheMenuInNavy) {
  ASSERT_TRUE(game.PointAt(kLeftOfTheMenu));  // left of the menu
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) {
    const ::testing::AssertionResult title = ShowsTitleScreen(shot);
    return title ? ShowsHighlight(shot, kNoItem) : title;
  }));
}

TEST_F(GameWindowTest, TitleHighlightsTheItemUnderThePointerInBlue) {
  // Each step asks for another picture than the step before, so that no
  // step can pass on a picture left from the one before it.
  const MenuBands& b = kMenuBands;
  const Rect first = MenuBandArea(0), second = MenuBandArea(1), last = MenuBandArea(kQuitItem);
  const int middle = OnMenuItem(0).x;
  const struct {
    Point pointer;
    int item;
  } steps[] = {
      {.pointer = OnMenuItem(0), .item = 0},
      {.pointer = {b.left, OnMenuItem(0).y}, .item = kNoItem},  // the band's left edge is not in it
      {.pointer = {b.left + 1, second.y0}, .item = 1},
      {.pointer = {middle, first.y0 - 1}, .item = kNoItem},  // just above the first band
      {.pointer = {middle, first.y0}, .item = 0},
      {.pointer = {b.right, OnMenuItem(2).y}, .item = kNoItem},  // the band's right edge is not in it
      {.pointer = {b.right - 1, last.y1 - 1}, .item = 2},
      {.pointer = {middle, last.y1}, .item = kNoItem},  // just below the last band
      {.pointer = {middle, last.y0}, .item = 2},
      {.pointer = {middle, second.y1 - 1}, .item = 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << "pointer at " << step.pointer.x << "," << step.pointer.y);
    ASSERT_TRUE(game.PointAt(step.pointer));
    EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return ShowsHighlight(shot, step.item); }));
  }
}

// A window manager placing or moving the window under a still pointer brings
// the game no pointer move: the press must act on the item under it now, not
// on the one the pointer was last seen over.
TEST_F(GameWindowTest, APressAfterTheWindowMovedUnderAStillPointerActsOnTheItemNowUnderIt) {
  ASSERT_TRUE(game.PointAt(OnMenuItem(2)));
  ASSERT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, 2); }));
  const std::optional<WindowGeometry> before = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(before);
  const int down = OnMenuItem(2).y - OnMenuItem(0).y;  // the quit item's band now lies where item 0's did
  ASSERT_TRUE(game.RunXdotool({"windowmove", "--sync", std::to_string(game.Window()), std::to_string(before->x),
                               std::to_string(before->y + down)}));
  ASSERT_TRUE(game.RunXdotool({"click", "1"}));  // no motion: xdotool clicks where the pointer is
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsModeName(shot, "HITASURA"); }))
      << "the press under item 0 started no endless game";
}

// A button pressed on the window and held off it keeps the pointer's moves
// coming to the game: the title highlights the item the held pointer is
// over, and nothing once it has left the window.
TEST_F(GameWindowTest, AButtonHeldFromTheWindowKeepsMovesComingOffIt) {
  ASSERT_TRUE(game.PointAt(Point{20, 20}));  // off the menu: the press does nothing
  ASSERT_TRUE(game.RunXdotool({"mousedown", "1"}));
  ASSERT_TRUE(game.PointAt(OnMenuItem(1)));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, 1); }));
  // Left of the window, on the screen (xdotool takes no place left of a window).
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  ASSERT_GE(at->x, 60);
  ASSERT_TRUE(game.RunXdotool({"mousemove", std::to_string(at->x - 60), std::to_string(at->y + OnMenuItem(1).y)}));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) -> ::testing::AssertionResult {
    for (int item = 0; item < 3; ++item) {
      if (ShowsHighlight(shot, item))
        return ::testing::AssertionFailure() << "item " << item << " is still highlighted";
    }
    return ::testing::AssertionSuccess();
  })) << "the held pointer left the window";
  ASSERT_TRUE(game.RunXdotool({"mouseup", "1"}));
}

}  // namespace
