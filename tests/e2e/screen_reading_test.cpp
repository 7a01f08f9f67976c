// The window tests' reading of the screen, tried on what the game draws in
// memory: a fault in the reading must not pass for one of the window's.
#include "screen_reading.h"

#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/scene.h"

namespace {

TEST(ScreenReading, ReadsEveryFaceOfThePanelSheetAsItsNumber) {
  Scene s;
  // The colour picks the sheet's row and the number its column. Column 0 must read as the empty
  // cell in both rows, so it needs the black border there too: ReadPanel takes a white border for
  // a black face.
  for (int colour = 0; colour < 2; ++colour) {
    for (int number = 0; number <= 5; ++number) {
      const CellKind face = colour == static_cast<int>(PanelColor::White) ? CellKind::WhiteFace : CellKind::BlackFace;
      const CellLook want = number == 0 ? kEmptyCell : CellLook{face, number};
      EXPECT_EQ(ReadPanel(s.frm.PicPanels, Point{kPanelSize * number, kPanelSize * colour}), want)
          << "colour " << colour << ", number " << number;
    }
  }
}

TEST(ScreenReading, ReadsTheOpenedBoardAndThePanelsToCome) {
  Scene s;
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  const Surface& shown = s.frm.PicGame;
  EXPECT_TRUE(BoardShows(shown, OpenedBoard()));
  // In the order of kPreviewCorners: the panel to place first, then the two after it. All three
  // are expected as white faces.
  const std::int16_t coming[] = {s.board.Current(), s.board.NextNum(0), s.board.NextNum(1)};
  for (std::size_t i = 0; i < kPreviewCorners.size(); ++i) {
    EXPECT_EQ(ReadPanel(shown, kPreviewCorners[i]), (CellLook{CellKind::WhiteFace, coming[i]})) << "preview " << i;
  }
  EXPECT_TRUE(ShowsModeName(shown, "HITASURA"));
  EXPECT_FALSE(ShowsModeName(shown, "PUZZLE"));
}

TEST(ScreenReading, ReadsTheTitleAndItsHighlight) {
  Scene s;
  s.frm.MouseMove(0, 0, static_cast<float>(OnMenuItem(1).x), static_cast<float>(OnMenuItem(1).y));
  s.Tick();
  EXPECT_TRUE(ShowsTitleScreen(s.frm.PicGame));
  EXPECT_TRUE(ShowsHighlight(s.frm.PicGame, 1));
  // Each wrong answer fails at a certain item: 0 at item 0, which is navy, and kNoItem and 2 at
  // item 1, which is blue.
  for (int other : {kNoItem, 0, 2}) EXPECT_FALSE(ShowsHighlight(s.frm.PicGame, other)) << other;
}

TEST(ScreenReading, TellsAWipedCellFromAnyFace) {
  Scene s;
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  CPanel& panel = s.board.Panel(0, 0);
  panel.Place(PanelColor::White, 4);
  Rest(panel);
  panel.Remove();
  CellShown shown;
  // Every frame of the wipe must fail ReadPanel's tests, so that a half-wiped 4 never passes for a
  // smaller number or an empty cell.
  for (int frame = 0; frame < 3; ++frame) {
    panel.Update();
    panel.Paint(s.frm.PicGame, s.frm.PicPanels, shown);
    EXPECT_EQ(ReadPanel(s.frm.PicGame, CellCorner(0, 0)).kind, CellKind::Other) << "wipe frame " << frame;
  }
}

// The reading of an enlarged screen: the title drawn in memory, each pixel
// made a 2 x 2 square at (8, 4) of a larger screen.
TEST(ScreenReading, FindsAnEnlargedPictureAndReadsItBackOnlyWhenEverySquareIsOfOneColour) {
  Scene s;
  const Surface& title = s.frm.PicGame;
  Surface screen(2 * title.Width() + 20, 2 * title.Height() + 10);
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      // Division rounds towards zero, so x = 7 gives px 0 just as 8 and 9 do; the tests on x and y
      // themselves keep the margin out.
      const int px = (x - 8) / 2, py = (y - 4) / 2;
      const bool inside = x >= 8 && y >= 4 && px < title.Width() && py < title.Height();
      screen.MutableRow(y)[x] = inside ? title.Pixel(px, py) : Shade::Black;
    }
  }
  // The box is the whole picture only because the title's background reaches all four of its
  // sides.
  const Rect found = AreaOfColor(screen, Shade::Background);
  EXPECT_EQ(found.x0, 8);
  EXPECT_EQ(found.y0, 4);
  EXPECT_EQ(found.x1, 8 + 2 * title.Width());
  EXPECT_EQ(found.y1, 4 + 2 * title.Height());
  Surface enlarged = Crop(screen, found);
  std::string why;
  const std::optional<Surface> read = WholePixels(enlarged, 2, why);
  ASSERT_TRUE(read) << why;
  EXPECT_TRUE(SameArea(*read, title, Rect{0, 0, title.Width(), title.Height()}));

  // Column 201 and row 301 halve to 100 and 150. This is the square's last pixel, not the one at
  // (200, 300) that WholePixels samples, and it differs by one bit only.
  enlarged.MutableRow(301)[201] ^= 1;  // one pixel of the square of (100, 150)
  EXPECT_FALSE(WholePixels(enlarged, 2, why));
  EXPECT_EQ(why, "the square of picture pixel 100,150 is not of one colour");
}

}  // namespace
