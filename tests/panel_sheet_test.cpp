// The sheet of panel faces, looked at pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "support/pixels.h"
#include "support/scene.h"

namespace {
// Reads single pixels of the sheet of panel faces and compares them with written-down
// expectations. A table of faces drives the general test, while the 1, whose pip is larger and
// outlined, and the two empty faces are checked apart. One test goes through the board instead: it
// draws white and black panels on the screen and derives the black picture from the white one. A
// face is found on the sheet by its number across and its colour down, 64 pixels a step.
constexpr Color kBlack = Shade::Black, kWhite = Shade::White, kGreen = Shade::DarkGreen, kGrey = Shade::Grey,
                kRed = Shade::Red;

// The centre of a pip, counted from the top-left pixel of its own face.
struct Pip {
  int x, y;
};
// `color` picks the row of the sheet and `number` the column. With an empty `pips` the colour
// `pip` is never compared, so the empty faces can leave it 0.
struct Face {
  int color, number;
  Color face, border, pip;
  std::vector<Pip> pips;
};

const std::vector<Face> kFaces = {
    {.color = 0, .number = 0, .face = kGreen, .border = kBlack, .pip = 0, .pips = {}},
    {.color = 1, .number = 0, .face = kGreen, .border = kBlack, .pip = 0, .pips = {}},
    {.color = 0, .number = 2, .face = kWhite, .border = kBlack, .pip = kBlack, .pips = {{20, 20}, {44, 44}}},
    {.color = 1, .number = 2, .face = kBlack, .border = kWhite, .pip = kGrey, .pips = {{20, 20}, {44, 44}}},
    {.color = 0, .number = 3, .face = kWhite, .border = kBlack, .pip = kBlack, .pips = {{15, 48}, {32, 32}, {49, 15}}},
    {.color = 1, .number = 3, .face = kBlack, .border = kWhite, .pip = kGrey, .pips = {{15, 48}, {32, 32}, {49, 15}}},
    {.color = 0,
     .number = 4,
     .face = kWhite,
     .border = kBlack,
     .pip = kBlack,
     .pips = {{17, 17}, {47, 17}, {17, 47}, {47, 47}}},
    {.color = 1,
     .number = 4,
     .face = kBlack,
     .border = kWhite,
     .pip = kGrey,
     .pips = {{17, 17}, {47, 17}, {17, 47}, {47, 47}}},
    {.color = 0,
     .number = 5,
     .face = kWhite,
     .border = kBlack,
     .pip = kBlack,
     .pips = {{16, 16}, {48, 16}, {16, 48}, {48, 48}, {32, 32}}},
    {.color = 1,
     .number = 5,
     .face = kBlack,
     .border = kWhite,
     .pip = kGrey,
     .pips = {{16, 16}, {48, 16}, {16, 48}, {48, 48}, {32, 32}}},
};

struct PanelSheetTest : ::testing::Test {
  Scene s;
  // Turns a place on the face into one on the sheet: (17, 47) on the black 4 is sheet pixel (64 *
  // 4 + 17, 64 + 47) = (273, 111).
  Color At(const Face& f, int x, int y) const { return s.frm.PicPanels.Pixel(64 * f.number + x, 64 * f.color + y); }
};

TEST_F(PanelSheetTest, EveryFaceHasItsColourBorderAndPips) {
  for (const Face& f : kFaces) {
    SCOPED_TRACE("colour " + std::to_string(f.color) + ", number " + std::to_string(f.number));
    for (int i = 0; i < 64; ++i) {
      // Walks the four edges together; the ASSERT ends the test at the first wrong pixel instead
      // of reporting up to 256 of them.
      for (Pip edge : {Pip{i, 0}, Pip{i, 63}, Pip{0, i}, Pip{63, i}}) ASSERT_EQ(At(f, edge.x, edge.y), f.border);
    }
    // One pixel in from two opposite corners the face colour must already show, so the border is
    // one pixel thick there.
    EXPECT_EQ(At(f, 1, 1), f.face);
    EXPECT_EQ(At(f, 62, 62), f.face);
    for (const Pip& p : f.pips) {
      EXPECT_EQ(At(f, p.x, p.y), f.pip) << "centre " << p.x << "," << p.y;
      // A small pip reaches 8 pixels from its centre: for a centre at x 20, pixels 12 and 28 are
      // pip and 11 is face.
      EXPECT_EQ(At(f, p.x - 8, p.y), f.pip) << "left rim of " << p.x << "," << p.y;
      EXPECT_EQ(At(f, p.x + 8, p.y), f.pip) << "right rim of " << p.x << "," << p.y;
      EXPECT_EQ(At(f, p.x - 9, p.y), f.face) << "just left of " << p.x << "," << p.y;
      EXPECT_EQ(At(f, p.x, p.y + 9), f.face) << "just below " << p.x << "," << p.y;
    }
  }
}

TEST_F(PanelSheetTest, TheOneHasOnlyItsLargeRedPipOnBothRows) {
  for (int color : {0, 1}) {
    const Face one{color, 1, color ? kBlack : kWhite, color ? kWhite : kBlack, kRed, {}};
    EXPECT_EQ(At(one, 32, 32), kRed);
    // On the black row the face is black too, so only the white row can tell the outline from the
    // face here.
    EXPECT_EQ(At(one, 32 - 13, 32), kBlack) << "black outline";
    EXPECT_EQ(At(one, 32 + 13, 32), kBlack);
    EXPECT_EQ(At(one, 32, 32 - 12), kRed);
    EXPECT_EQ(At(one, 32 - 14, 32), one.face);
    // (20, 20) is a pip centre of the 2 and lies about 17 pixels from the middle, beyond the
    // outline at 13.
    EXPECT_EQ(At(one, 20, 20), one.face) << "no small pips";
  }
}

// A black panel on the screen is the white panel of its number in other
// colours: a white border round a black face, and grey pips wherever the
// white one has black ones; the 1 keeps its red pip, whose black outline
// melts into the black face.
TEST_F(PanelSheetTest, ABlackPanelShowsThePipsOfTheWhiteOneOfItsNumber) {
  ASSERT_TRUE(s.StartAndOpen(GameMode::Puzzle));
  s.Layout({"12345.", "abcde.", "......", "......", "......", "......"}, 3, 4);
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 2; ++r) s.board.Panel(c, r).ChangeState(PanelState::Still);  // to be drawn again
  }
  s.Tick();
  const Surface& screen = s.host.screen;
  for (int number = 1; number <= 5; ++number) {
    SCOPED_TRACE("number " + std::to_string(number));
    const int x = kBoardLeft + kPanelSize * (number - 1);
    // The white panel is the reference for the black one below it, so it must first be shown to
    // match the sheet.
    ASSERT_TRUE(ShowsFace(screen, x, kBoardTop, s.frm.PicPanels, number)) << "the white panel";
    int grey = 0;
    for (int y = 0; y < 64; ++y) {
      for (int i = 0; i < 64; ++i) {
        const Color white = screen.Pixel(x + i, kBoardTop + y), black = screen.Pixel(x + i, kBoardTop + 64 + y);
        const bool border = i == 0 || i == 63 || y == 0 || y == 63;
        Color want = white;  // the red of the 1
        // The border is decided first: on the white panel it is black, and the pip rule below
        // would ask for grey there.
        if (border) {
          want = kWhite;
        } else if (white == kWhite) {
          want = kBlack;
        } else if (white == kBlack) {
          want = number == 1 ? kBlack : kGrey;
        }
        grey += black == kGrey;
        ASSERT_EQ(black, want) << "at " << i << "," << y << " of the face";
      }
    }
    // Without this count a white face that had lost its pips would pass, as the loop would then
    // just expect black throughout.
    EXPECT_EQ(grey > 0, number > 1);
  }
}

TEST_F(PanelSheetTest, CoversTheWholeSheetAndTheTwoEmptyFacesMatch) {
  const Surface& sheet = s.frm.PicPanels;
  int drawn = 0;
  // The five colours are distinct, so no pixel counts twice, and a pixel of another colour leaves
  // the sum short of 384 * 128 = 49152.
  for (Color c : {kBlack, kWhite, kGreen, kGrey, kRed}) drawn += CountColor(sheet, Block(0, 0, 384, 128), c);
  EXPECT_EQ(drawn, 384 * 128) << "no pixel of the sheet's own background is left";
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(sheet.Pixel(x, y), sheet.Pixel(x, y + 64));
  }
  // The 3 runs from the bottom left to the top right, at y 48 and 15.
  EXPECT_EQ(sheet.Pixel(192 + 15, 48), kBlack);
  // The pip centred at y 48 ends at 48 + 8 = 56; likewise the upper one, centred at 15, starts at
  // 7, so 6 is face.
  EXPECT_EQ(sheet.Pixel(192 + 15, 57), kWhite) << "the lower pip ends at 56";
  EXPECT_EQ(sheet.Pixel(192 + 49, 15), kBlack);
  EXPECT_EQ(sheet.Pixel(192 + 49, 6), kWhite);
}
}  // namespace
