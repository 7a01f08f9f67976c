// The title screen: its picture, the highlight under the pointer and the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/text.h"
#include "support/pixels.h"
#include "support/scene.h"
#include "window/game_face.h"

namespace {
struct TitleTest : ::testing::Test {
  Scene s;
  void PointAt(int x, int y) { s.frm.MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y)); }
};

// The text of each item begins in the rows of its own band, the bands one
// below the other.
TEST(MenuLayout, EachItemsTextLiesInItsOwnBand) {
  for (int item = 0; item < static_cast<int>(kMenu.size()); ++item) {
    const Rect band = MenuBandArea(item);
    const TextPlace& text = kMenu[static_cast<std::size_t>(item)].at;
    EXPECT_TRUE(text.y >= band.y0 && text.y < band.y1) << "item " << item;
    if (item > 0) {
      EXPECT_EQ(band.y0, MenuBandArea(item - 1).y1) << "item " << item;
    }
  }
}

// The bands of the three items lie one below the other between x = left and
// right, both left out; above and below them lie the numbers of no item.
TEST_F(TitleTest, HoverFollowsThePointerInItsBands) {
  const MenuBands& b = kMenuBands;
  const int in = (b.left + b.right) / 2, mid0 = InMenuBand(0).y;
  struct Case {
    int x, y;
    std::int16_t hover;
  } cases[] = {
      {.x = b.left, .y = mid0, .hover = -1},
      {.x = b.left + 1, .y = mid0, .hover = 0},
      {.x = b.right - 1, .y = mid0, .hover = 0},
      {.x = b.right, .y = mid0, .hover = -1},
      {.x = in, .y = b.top - 1, .hover = -1},
      {.x = in, .y = b.top, .hover = 0},
      {.x = in, .y = b.top + b.pitch - 1, .hover = 0},
      {.x = in, .y = b.top + b.pitch, .hover = 1},
      {.x = in, .y = b.top + 2 * b.pitch - 1, .hover = 1},
      {.x = in, .y = b.top + 2 * b.pitch, .hover = 2},
      {.x = in, .y = b.top + 3 * b.pitch - 1, .hover = 2},
      {.x = in, .y = b.top + 3 * b.pitch, .hover = 3},
      // Far above and below, the division is worked out wide and floored.
      {.x = in, .y = b.top - 2 * b.pitch - 1, .hover = -3},
      {.x = in, .y = -32768, .hover = static_cast<std::int16_t>(std::floor((-32768.0 - b.top) / b.pitch))},
      {.x = in, .y = 32767, .hover = static_cast<std::int16_t>((32767 - b.top) / b.pitch)},
  };
  for (const Case& c : cases) {
    PointAt(c.x, c.y);
    s.Tick();
    EXPECT_EQ(s.frm.Hover, c.hover) << c.x << "," << c.y;
  }
}

// A press acts on the item under the press itself, whatever the last pointer
// move or title frame said: a window moved under a still pointer brings no
// move before the press.
TEST_F(TitleTest, APressActsOnTheItemUnderItself) {
  const Spot endless = InMenuBand(0), puzzle = InMenuBand(1), quit = InMenuBand(kQuitItem);
  const Rect last_band = MenuBandArea(kQuitItem);
  struct Case {
    const char* name;
    std::optional<Spot> moved_to = std::nullopt;  // the last pointer move before the press, if any
    bool frame_after_move = false;
    Spot press;
    std::optional<GameMode> started = std::nullopt;  // the mode started, if any
    bool closed = false;
  } cases[] = {
      {.name = "no title frame yet, press on item 1", .press = puzzle, .started = GameMode::Puzzle},
      {.name = "no title frame yet, press off the menu", .press = {kMenuBands.left - 40, endless.y}},
      {.name = "highlight on item 0, press on item 1",
       .moved_to = endless,
       .frame_after_move = true,
       .press = puzzle,
       .started = GameMode::Puzzle},
      {.name = "moved onto item 1, press before the next frame",
       .moved_to = puzzle,
       .press = puzzle,
       .started = GameMode::Puzzle},
      {.name = "window moved: highlight on quit, press on item 0",
       .moved_to = quit,
       .frame_after_move = true,
       .press = endless,
       .started = GameMode::Endless},
      {.name = "window moved: highlight on item 0, press on quit",
       .moved_to = endless,
       .frame_after_move = true,
       .press = quit,
       .closed = true},
      {.name = "highlight on item 0, press right of the band",
       .moved_to = endless,
       .frame_after_move = true,
       .press = {kMenuBands.right, endless.y}},
      {.name = "highlight on item 0, press below the menu",
       .moved_to = endless,
       .frame_after_move = true,
       .press = {endless.x, last_band.y1}},
      {.name = "highlight on item 0, press above the menu",
       .moved_to = endless,
       .frame_after_move = true,
       .press = {endless.x, kMenuBands.top - 1}},
      {.name = "press at the band's last pixels", .press = {last_band.x1 - 1, last_band.y1 - 1}, .closed = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene fresh;
    if (c.moved_to) fresh.frm.MouseMove(0, 0, static_cast<float>(c.moved_to->x), static_cast<float>(c.moved_to->y));
    if (c.frame_after_move) fresh.Tick();
    fresh.frm.MouseDown(2, 0, static_cast<float>(c.press.x), static_cast<float>(c.press.y));
    EXPECT_EQ(fresh.frm.InGame, c.started ? WindowState::Game : WindowState::Title);
    if (c.started) {
      EXPECT_EQ(fresh.board.Mode(), *c.started);
    }
    EXPECT_EQ(fresh.frm.Closed(), c.closed);
    EXPECT_EQ(fresh.frm.MouseX, c.press.x) << "the press is where the pointer is now";
    EXPECT_EQ(fresh.frm.MouseY, c.press.y);
  }
}

// A quick double-click on an ended game: the first click dismisses it, and
// the second comes before the first title frame after it, while the player
// still sees the game's last frame. Wherever it lands, it starts no game and
// ends nothing; once the title is drawn, a press acts on it again.
TEST_F(TitleTest, TheSecondClickOfADoubleClickThatEndsAGameIsIgnored) {
  struct Case {
    const char* name;
    int item;  // under both clicks
    std::optional<GameMode> started_after = std::nullopt;
    bool closed_after = false;
  } cases[] = {
      {.name = "on the endless item", .item = 0, .started_after = GameMode::Endless},
      {.name = "on the puzzle item", .item = 1, .started_after = GameMode::Puzzle},
      {.name = "on the quit item", .item = kQuitItem, .closed_after = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene fresh;
    ASSERT_TRUE(fresh.StartAndOpen(GameMode::Endless));
    ASSERT_EQ(fresh.EndByTime(InMenuBand(c.item)), "");  // the first click dismisses the game
    fresh.PressMenuItem(c.item);  // the second, before the next tick
    EXPECT_EQ(fresh.frm.InGame, WindowState::Title) << "no game starts from a title not yet shown";
    EXPECT_FALSE(fresh.frm.Closed());
    EXPECT_GT(CountColor(fresh.host.screen, kWholePicture, Shade::Yellow), 0) << "the game's last frame is on screen";

    fresh.Tick();
    EXPECT_EQ(fresh.frm.Hover, c.item) << "the title highlights the item under the ignored press";
    fresh.PressMenuItem(c.item);
    EXPECT_EQ(fresh.frm.InGame, c.started_after ? WindowState::Game : WindowState::Title);
    if (c.started_after) {
      EXPECT_EQ(fresh.board.Mode(), *c.started_after);
    }
    EXPECT_EQ(fresh.frm.Closed(), c.closed_after);
  }
}

// The press's position is rounded to the nearest pixel, as a move's is.
TEST_F(TitleTest, APressOnABandsEdgeRoundsToTheNearestPixel) {
  const float left = static_cast<float>(kMenuBands.left), top = static_cast<float>(kMenuBands.top);
  s.frm.MouseDown(1, 0, left + 0.4f, top + 33.0f);  // the band's left edge: outside
  EXPECT_EQ(s.frm.InGame, WindowState::Title);
  s.frm.MouseDown(1, 0, left + 0.5f, top - 0.4f);  // the left edge again (halves to even)
  EXPECT_EQ(s.frm.InGame, WindowState::Title);
  s.frm.MouseDown(1, 0, left + 0.6f, top + static_cast<float>(kMenuBands.pitch) - 1.6f);  // item 0's last row
  EXPECT_EQ(s.frm.InGame, WindowState::Game);
  EXPECT_EQ(s.board.Mode(), GameMode::Endless);
}

// The whole title with the pointer on the first item, as a player expects
// it: the title in its colour over its black shadow two pixels right and
// down, the best scores across the top, the menu in navy with the item under
// the pointer in blue, and the credit line at the foot.
TEST_F(TitleTest, ThePicture) {
  PointAt(InMenuBand(0).x, InMenuBand(0).y);
  s.Tick();
  Sketch expected(s.frm.FontScale);
  const TextPlace shadow{.x = kTitle.at.x + 2, .y = kTitle.at.y + 2, .size = kTitle.at.size};
  expected.Text(shadow, Shade::Black, "ロクマス")
      .Text(kTitle.at, Shade::Title, "ロクマス")
      .Text(kBestScoresLabel.at, Shade::Navy, "HI-SCORE")
      .Text(kBestScores[0].at, Shade::Navy, "HITASURA:       0")
      .Text(kBestScores[1].at, Shade::Navy, "PUZZLE:       0")
      .Text(kMenu[0].at, Shade::Blue, "ひたすらモード")
      .Text(kMenu[1].at, Shade::Navy, "ぱずるモード")
      .Text(kMenu[2].at, Shade::Navy, "ゲームをやめる")
      .Text(kCreditAt, Shade::Credit, kCreditLine);
  EXPECT_TRUE(SameArea(s.host.screen, expected.Picture(), kWholePicture));
  EXPECT_GT(CountColor(s.host.screen, kWholePicture, Shade::Title), 500) << "the title shows";
  EXPECT_GT(CountColor(s.host.screen, kWholePicture, Shade::Black), 50) << "and its shadow";
}

TEST_F(TitleTest, AFinishedGameRaisesTheBestScoreOfItsModeOnly) {
  s.Tick();
  const Spot puzzle = InMenuBand(static_cast<int>(GameMode::Puzzle));
  PointAt(puzzle.x, puzzle.y);
  s.Tick();
  s.PressMenuItem(static_cast<int>(GameMode::Puzzle));
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.board.Score() = 4321;
  ASSERT_EQ(s.EndByTime(), "");
  s.Tick();
  const Surface& g = s.host.screen;
  const float scale = s.frm.FontScale;
  Sketch expected(scale);
  expected.Text(kBestScores[0].at, Shade::Navy, "HITASURA:       0")
      .Text(kBestScores[1].at, Shade::Navy, "PUZZLE:    4321");
  // The two best scores, on the line above the title.
  EXPECT_TRUE(SameArea(g, expected.Picture(), Rect{kBestScores[0].at.x, 0, kGameWidth, kTitle.at.y}));
  EXPECT_TRUE(ShowsText(g, MenuBandArea(1), Shade::Background, kMenu[1].at, scale, Shade::Blue, "ぱずるモード"))
      << "the pointer's last place is highlighted at once";
}

TEST(DrawnCharacters, CoverTheCreditLine) {
  const std::u32string all = DecodeUtf8(kDrawnCharacters);
  for (char32_t ch : DecodeUtf8(kCreditLine)) EXPECT_NE(all.find(ch), std::u32string::npos) << static_cast<int>(ch);
}
}  // namespace
