// The title screen: its picture, the highlight under the pointer and the menu.
#include <gtest/gtest.h>

#include <optional>

#include "platform/text.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {
constexpr Color kNavy = Bgr(0x800000);
constexpr Color kBlue = Bgr(0xFF0000);

struct TitleTest : ::testing::Test {
  Scene s;
  void PointAt(int x, int y) { s.frm.MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y)); }
  float Points(int base) const { return static_cast<float>(base) * s.frm.FontScale; }
};

TEST_F(TitleTest, HoverFollowsThePointerInBandsOfSeventyTwo) {
  struct Case {
    int x, y;
    std::int16_t hover;
  } cases[] = {
      {140, 240, -1}, {141, 240, 0}, {499, 240, 0},  {500, 240, -1}, {300, 206, -1}, {300, 207, 0},
      {300, 278, 0},  {300, 279, 1}, {300, 350, 1},  {300, 351, 2},  {300, 422, 2},  {300, 423, 3},
      {300, 0, -3},   {300, -32768, -458}, {300, 32767, 452},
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
  struct Case {
    const char* name;
    int move_x, move_y;    // the last pointer move before the press, if any
    bool frame_after_move;
    int press_x, press_y;
    std::optional<GameMode> started;  // the mode started, if any
    bool closed;
  };
  const Case cases[] = {
      {"no title frame yet, press on item 1", -1, -1, false, 300, 300, GameMode::Puzzle, false},
      {"no title frame yet, press off the menu", -1, -1, false, 100, 240, std::nullopt, false},
      {"highlight on item 0, press on item 1", 300, 240, true, 300, 300, GameMode::Puzzle, false},
      {"moved onto item 1, press before the next frame", 300, 300, false, 300, 300, GameMode::Puzzle, false},
      {"window moved: highlight on quit, press on item 0", 300, 380, true, 300, 240, GameMode::Endless, false},
      {"window moved: highlight on item 0, press on quit", 300, 240, true, 300, 380, std::nullopt, true},
      {"highlight on item 0, press right of the band", 300, 240, true, 500, 240, std::nullopt, false},
      {"highlight on item 0, press below the menu", 300, 240, true, 300, 423, std::nullopt, false},
      {"highlight on item 0, press above the menu", 300, 240, true, 300, 100, std::nullopt, false},
      {"press at the band's last pixels", -1, -1, false, 499, 422, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene fresh;
    if (c.move_x >= 0) fresh.frm.MouseMove(0, 0, static_cast<float>(c.move_x), static_cast<float>(c.move_y));
    if (c.frame_after_move) fresh.Tick();
    fresh.frm.MouseDown(2, 0, static_cast<float>(c.press_x), static_cast<float>(c.press_y));
    EXPECT_EQ(fresh.frm.InGame, c.started ? WindowState::Game : WindowState::Title);
    if (c.started) {
      EXPECT_EQ(fresh.board.Mode(), *c.started);
    }
    EXPECT_EQ(fresh.host.closed, c.closed);
    EXPECT_EQ(fresh.frm.MouseX, c.press_x) << "the press is where the pointer is now";
    EXPECT_EQ(fresh.frm.MouseY, c.press_y);
  }
}

// The press's position is rounded to the nearest pixel, as a move's is.
TEST_F(TitleTest, APressOnABandsEdgeRoundsToTheNearestPixel) {
  s.frm.MouseDown(1, 0, 140.4f, 240.0f);  // 140: left of the band
  EXPECT_EQ(s.frm.InGame, WindowState::Title);
  s.frm.MouseDown(1, 0, 140.5f, 206.6f);  // 140 (halves to even) again
  EXPECT_EQ(s.frm.InGame, WindowState::Title);
  s.frm.MouseDown(1, 0, 140.6f, 278.4f);  // 141, 278: item 0
  EXPECT_EQ(s.frm.InGame, WindowState::Game);
  EXPECT_EQ(s.board.Mode(), GameMode::Endless);
}

TEST_F(TitleTest, ThePicture) {
  PointAt(300, 240);
  s.Tick();
  const Surface& g = s.frm.PicGame;
  EXPECT_TRUE(AllColor(g, Block(0, 180, 640, 30), Shade::Background));

  // The title in its colour over its black shadow two pixels right and down.
  Surface title(640, 480);
  title.SetFont(&OpenedGameFont());
  title.FillBox(0, 0, 639, 479, Shade::Background);
  title.FontSize = Points(64);
  title.TextColor = Bgr(0x000000);
  PrintAt(title, 92, 38, "ロクマス");
  title.TextColor = Bgr(0x3F3F9F);
  PrintAt(title, 90, 36, "ロクマス");
  EXPECT_TRUE(SameArea(g, title, Block(0, 36, 640, 170)));
  EXPECT_GT(CountColor(g, Block(0, 36, 640, 170), Bgr(0x3F3F9F)), 500);
  EXPECT_GT(CountColor(g, Block(0, 36, 640, 170), Bgr(0x000000)), 50);

  EXPECT_TRUE(ShowsText(g, Block(0, 0, 140, 34), Shade::Background, 16, 0, Points(16), kNavy, "HI-SCORE"));
  EXPECT_TRUE(ShowsText(g, Block(144, 0, 256, 34), Shade::Background, 144, 0, Points(16), kNavy, "HITASURA:       0"));
  EXPECT_TRUE(ShowsText(g, Block(400, 0, 240, 34), Shade::Background, 400, 0, Points(16), kNavy, "PUZZLE:       0"));
  EXPECT_TRUE(ShowsText(g, Block(0, 216, 640, 64), Shade::Background, 140, 216, Points(28), kBlue, "ひたすらモード"));
  EXPECT_TRUE(ShowsText(g, Block(0, 288, 640, 64), Shade::Background, 168, 288, Points(28), kNavy, "ぱずるモード"));
  EXPECT_TRUE(ShowsText(g, Block(0, 360, 640, 64), Shade::Background, 140, 360, Points(28), kNavy, "ゲームをやめる"));
  EXPECT_TRUE(
      ShowsText(g, Block(0, 442, 640, 38), Shade::Background, 116, 442, Points(16), Bgr(0x000080), kCreditLine));
}

TEST_F(TitleTest, AFinishedGameRaisesTheBestScoreOfItsModeOnly) {
  s.Tick();
  PointAt(300, 300);
  s.Tick();
  s.frm.MouseDown(1, 0, 300.0f, 300.0f);  // the puzzle mode
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.board.Score() = 4321;
  s.board.Time() = 1;
  s.Ticks(6);
  s.frm.MouseDown(1, 0, 300.0f, 300.0f);
  s.Tick();
  ASSERT_EQ(s.frm.InGame, WindowState::Title);
  s.Tick();
  const Surface& g = s.frm.PicGame;
  EXPECT_TRUE(ShowsText(g, Block(144, 0, 256, 34), Shade::Background, 144, 0, Points(16), kNavy, "HITASURA:       0"));
  EXPECT_TRUE(ShowsText(g, Block(400, 0, 240, 34), Shade::Background, 400, 0, Points(16), kNavy, "PUZZLE:    4321"));
  EXPECT_TRUE(ShowsText(g, Block(0, 288, 640, 64), Shade::Background, 168, 288, Points(28), kBlue, "ぱずるモード"))
      << "the pointer's last place is highlighted at once";
}

TEST(DrawnCharacters, CoverTheCreditLine) {
  const std::u32string all = DecodeUtf8(kDrawnCharacters);
  for (char32_t ch : DecodeUtf8(kCreditLine)) EXPECT_NE(all.find(ch), std::u32string::npos) << static_cast<int>(ch);
}
}  // namespace
