// The title screen: its picture, the highlight under the pointer and the menu.
#include <gtest/gtest.h>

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

TEST_F(TitleTest, APressActsOnTheItemOfTheLastTitleFrame) {
  PointAt(300, 300);  // item 1, but no title frame has run yet
  s.frm.MouseDown(1, 0, 300.0f, 300.0f);
  EXPECT_EQ(s.frm.InGame, 1) << "the first press before any title frame starts the endless mode";
  EXPECT_EQ(s.board.Mode(), GameMode::Endless);

  s.frm.InGame = 0;
  s.Tick();  // Hover 1
  PointAt(300, 380);
  s.frm.MouseDown(3, 0, 300.0f, 380.0f);  // a right press, after a move but before the next frame
  EXPECT_EQ(s.frm.InGame, 1);
  EXPECT_EQ(s.board.Mode(), GameMode::Puzzle);
  EXPECT_FALSE(s.host.closed);
}

TEST_F(TitleTest, APressOutsideTheItemsDoesNothingAndQuitCloses) {
  for (std::int16_t hover : {std::int16_t{-1}, std::int16_t{3}, std::int16_t{-2}}) {
    s.frm.Hover = hover;
    s.frm.MouseDown(2, 0, 0.0f, 0.0f);
    EXPECT_EQ(s.frm.InGame, 0) << hover;
    EXPECT_FALSE(s.host.closed) << hover;
  }
  s.frm.Hover = 2;
  s.frm.MouseDown(2, 0, 0.0f, 0.0f);
  EXPECT_TRUE(s.host.closed);
  EXPECT_EQ(s.frm.InGame, 0);
}

TEST_F(TitleTest, ThePicture) {
  PointAt(300, 240);
  s.Tick();
  const Surface& g = s.frm.PicGame;
  EXPECT_TRUE(AllColor(g, Block(0, 180, 640, 30), kBackground));

  // The title in its colour over its black shadow two pixels right and down.
  Surface title(640, 480);
  title.SetFont(&OpenedGameFont());
  title.FillBox(0, 0, 639, 479, kBackground);
  title.FontSize = Points(64);
  title.TextColor = Bgr(0x000000);
  PrintAt(title, 92, 38, "ロクマス");
  title.TextColor = Bgr(0x3F3F9F);
  PrintAt(title, 90, 36, "ロクマス");
  EXPECT_TRUE(SameArea(g, title, Block(0, 36, 640, 170)));
  EXPECT_GT(CountColor(g, Block(0, 36, 640, 170), Bgr(0x3F3F9F)), 500);
  EXPECT_GT(CountColor(g, Block(0, 36, 640, 170), Bgr(0x000000)), 50);

  EXPECT_TRUE(ShowsText(g, Block(0, 0, 140, 34), kBackground, 16, 0, Points(16), kNavy, "HI-SCORE"));
  EXPECT_TRUE(ShowsText(g, Block(144, 0, 256, 34), kBackground, 144, 0, Points(16), kNavy, "HITASURA:       0"));
  EXPECT_TRUE(ShowsText(g, Block(400, 0, 240, 34), kBackground, 400, 0, Points(16), kNavy, "PUZZLE:       0"));
  EXPECT_TRUE(ShowsText(g, Block(0, 216, 640, 64), kBackground, 140, 216, Points(28), kBlue, "ひたすらモード"));
  EXPECT_TRUE(ShowsText(g, Block(0, 288, 640, 64), kBackground, 168, 288, Points(28), kNavy, "ぱずるモード"));
  EXPECT_TRUE(ShowsText(g, Block(0, 360, 640, 64), kBackground, 140, 360, Points(28), kNavy, "ゲームをやめる"));
  EXPECT_TRUE(ShowsText(g, Block(0, 442, 640, 38), kBackground, 116, 442, Points(16), Bgr(0x000080), kCreditLine));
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
  ASSERT_EQ(s.frm.InGame, 0);
  s.Tick();
  const Surface& g = s.frm.PicGame;
  EXPECT_TRUE(ShowsText(g, Block(144, 0, 256, 34), kBackground, 144, 0, Points(16), kNavy, "HITASURA:       0"));
  EXPECT_TRUE(ShowsText(g, Block(400, 0, 240, 34), kBackground, 400, 0, Points(16), kNavy, "PUZZLE:    4321"));
  EXPECT_TRUE(ShowsText(g, Block(0, 288, 640, 64), kBackground, 168, 288, Points(28), kBlue, "ぱずるモード"))
      << "the pointer's last place is highlighted at once";
}

TEST(DrawnCharacters, CoverTheCreditLine) {
  const std::u32string all = DecodeUtf8(kDrawnCharacters);
  for (char32_t ch : DecodeUtf8(kCreditLine)) EXPECT_NE(all.find(ch), std::u32string::npos) << static_cast<int>(ch);
}
}  // namespace
