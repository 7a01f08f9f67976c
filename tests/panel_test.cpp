// A panel's effects frame by frame, its count-ups, and what it paints.
#include <gtest/gtest.h>

#include <vector>

#include "board/panel.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {
// Drives a single panel frame by frame and compares its state, countdown, number and painted
// picture with what is expected. The expected pictures are cut from the same sheet the panel
// paints from, so these tests check which picture is chosen and where it lands, not how the faces
// look. Before each paint the cell is filled with a colour no panel picture uses, which makes a
// paint that did nothing visible. Frame tests put the panel in a state first and then hand a list
// of steps to a helper that updates, checks and paints in turn; `shown` lives on between those
// paints.
const Rect kCell = CellArea(1, 2);
constexpr Color kUnpainted = Bgr(0x123456);  // no picture of a panel uses it

// What a panel leaves in its cell after Paint.
enum class Picture { Nothing, WhiteBox, Face, Wipe };

struct PanelTest : ::testing::Test {
  Scene scene;
  CPanel panel;
  CellShown shown;  // what the cell shows, as the window's draw state keeps it
  // The panel has to stand at kCell before it paints, because Painted looks at that block alone.
  void SetUp() override { panel.Move(static_cast<std::int16_t>(kCell.x0), static_cast<std::int16_t>(kCell.y0)); }

  // The 64 × 64 block at (x, y) of `s` as a picture of its own.
  static Surface Cell(const Surface& s, int x, int y) {
    Surface cell(kPanelSize, kPanelSize);
    BitBlt(cell, 0, 0, kPanelSize, kPanelSize, s, x, y);
    return cell;
  }
  Surface Painted() {
    Surface& game = scene.frm.PicGame;
    // The box takes its last pixel, not the one past it, hence the - 1. Filling does not touch
    // `shown`, so the panel still believes its earlier picture is there.
    game.FillBox(kCell.x0, kCell.y0, kCell.x1 - 1, kCell.y1 - 1, kUnpainted);
    panel.Paint(game, scene.frm.PicPanels, shown);
    return Cell(game, kCell.x0, kCell.y0);
  }
  Surface Face(int color, int number) const { return Cell(scene.frm.PicPanels, 64 * number, 64 * color); }
  // The face with the empty face's left `64 - 16 cd` columns over its middle.
  Surface Wipe(int color, int number, int cd) const {
    Surface cell = Face(color, number);
    // The strip stays centred as it widens: at cd 4 it has width 0, at cd 3 it covers columns 24
    // to 39, at cd 1 columns 8 to 55.
    BitBlt(cell, 8 * cd, 0, kPanelSize - 16 * cd, kPanelSize, scene.frm.PicPanels, 0, 0);
    return cell;
  }
  Surface Plain(Color color) const {
    Surface cell(kPanelSize, kPanelSize);
    cell.FillBox(0, 0, kPanelSize - 1, kPanelSize - 1, color);
    return cell;
  }
  // Only Wipe uses `cd`, and Nothing and WhiteBox ignore colour and number as well.
  Surface Expected(Picture p, int color, int number, int cd) const {
    switch (p) {
      case Picture::Nothing:
        return Plain(kUnpainted);
      case Picture::WhiteBox:
        return Plain(Shade::White);
      case Picture::Face: return Face(color, number);
      case Picture::Wipe: return Wipe(color, number, cd);
    }
    return {};
  }
};

// Whether two pictures of a cell are the same, saying where they first differ.
::testing::AssertionResult SameCell(const Surface& seen, const Surface& expected) {
  return SameArea(seen, expected, Block(0, 0, kPanelSize, kPanelSize));
}

// What one frame should show: the panel's values once the frame's Update has run, and the picture
// the following Paint leaves.
struct Step {
  PanelState state;
  std::int16_t countdown;
  std::int16_t number;
  Picture picture;
};

// Frame 0 is checked before any Update, so it is the state the caller's Place, Add or Remove has
// just set. Each later frame is one Update followed by one paint.
void ExpectFrames(PanelTest& t, const std::vector<Step>& frames, PanelColor color) {
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    if (f > 0) t.panel.Update();
    const Step& s = frames[f];
    EXPECT_EQ(t.panel.GetState(), s.state);
    EXPECT_EQ(t.panel.GetCountdown(), s.countdown);
    EXPECT_EQ(t.panel.GetNumber(), s.number);
    // A panel that has become empty is expected from the white row: the black 4 of the vanish test
    // uses row 1 up to countdown 1 and row 0 from the frame its number is 0.
    const int painted_color = s.number == 0 ? 0 : static_cast<int>(color);
    EXPECT_TRUE(SameCell(t.Painted(), t.Expected(s.picture, painted_color, s.number, s.countdown)));
  }
}

using S = PanelState;
using PC = PanelColor;

// The countdown runs 1, 0 within Appear and starts again at 1 in Still. Both Still frames paint
// the face once more before the panel falls silent.
TEST_F(PanelTest, AppearFlashesOneFrameShowsTheFaceThenRests) {
  panel.Place(PanelColor::White, 3);
  ExpectFrames(*this,
               {{S::Appear, 1, 3, Picture::WhiteBox},
                {S::Appear, 0, 3, Picture::Face},
                {S::Still, 1, 3, Picture::Face},
                {S::Still, 0, 3, Picture::Face},
                {S::Still, 0, 3, Picture::Nothing}},
               PanelColor::White);
  EXPECT_FALSE(panel.IsDirty());
}

TEST_F(PanelTest, CountUpFlashesLikeAnAppearWithTheNewNumber) {
  panel.Place(PanelColor::White, 5);
  // Without the rest the frames of Place would still be running when the count-up starts.
  Rest(panel);
  panel.Add(1);
  ExpectFrames(*this,
               {{S::Change, 1, 1, Picture::WhiteBox},
                {S::Change, 0, 1, Picture::Face},
                {S::Still, 1, 1, Picture::Face},
                {S::Still, 0, 1, Picture::Face},
                {S::Still, 0, 1, Picture::Nothing}},
               PanelColor::White);
}

// The number stays 4 while the strip widens over 0, 16, 32 and 48 columns, and drops to 0 in the
// frame the countdown reaches 0.
TEST_F(PanelTest, VanishWipesFromTheMiddleOutThenEmpties) {
  panel.Place(PanelColor::Black, 4);
  Rest(panel);
  panel.Remove();
  ExpectFrames(*this,
               {{S::Vanish, 4, 4, Picture::Wipe},  // a strip of width 0: the face alone
                {S::Vanish, 3, 4, Picture::Wipe},
                {S::Vanish, 2, 4, Picture::Wipe},
                {S::Vanish, 1, 4, Picture::Wipe},
                {S::Vanish, 0, 0, Picture::Face},  // now empty and white
                {S::Still, 1, 0, Picture::Face},
                {S::Still, 0, 0, Picture::Face},
                {S::Still, 0, 0, Picture::Nothing}},
               PanelColor::Black);
  EXPECT_EQ(panel.GetColor(), PanelColor::White);
}

// The strip is the empty face laid over the empty face, so the pictures all look alike; the state
// and countdown are what show that the wipe runs.
TEST_F(PanelTest, VanishOnAnEmptyPanelRunsTheSameWipe) {
  panel.Remove();
  ExpectFrames(*this,
               {{S::Vanish, 4, 0, Picture::Wipe},
                {S::Vanish, 3, 0, Picture::Wipe},
                {S::Vanish, 2, 0, Picture::Wipe},
                {S::Vanish, 1, 0, Picture::Wipe},
                {S::Vanish, 0, 0, Picture::Face},
                {S::Still, 1, 0, Picture::Face}},
               PanelColor::White);
}

TEST_F(PanelTest, TargetStaysMarkedAndDirtyUntilTheBoardChangesIt) {
  panel.ChangeState(S::Target);
  // Ten updates outlast the longest countdown in these tests, 4, so a mark that timed out would be
  // gone by now.
  for (int i = 0; i < 10; ++i) panel.Update();
  EXPECT_EQ(panel.GetState(), S::Target);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_TRUE(panel.IsDirty());
  // The empty face with a one-pixel yellow square 16 pixels inside the cell.
  Surface expected = Face(0, 0);
  // Corners are inclusive: with 16 pixels of inset the square runs from 16 to 47 both ways.
  expected.Box(kTargetMarkInset, kTargetMarkInset, kPanelSize - 1 - kTargetMarkInset, kPanelSize - 1 - kTargetMarkInset,
               Shade::Yellow);
  EXPECT_TRUE(SameCell(Painted(), expected));
  EXPECT_TRUE(SameCell(Painted(), Plain(kUnpainted))) << "a mark once drawn is left as it is";
  panel.ChangeState(S::Target);
  EXPECT_TRUE(SameCell(Painted(), Plain(kUnpainted))) << "nor drawn again when the cell is marked anew";
  // `shown` is what holds the mark back, not the panel. Code that wipes the picture must therefore
  // reset it too, or the mark stays missing.
  shown = {};
  EXPECT_TRUE(SameCell(Painted(), expected)) << "drawn again once the picture no longer shows it";
}

TEST_F(PanelTest, ChangeStateToNoStateChangesNothing) {
  panel.Place(PanelColor::White, 2);
  // After one update the panel is still in Appear but at countdown 0, so a bad value that
  // restarted the effect would show in the countdown.
  panel.Update();
  for (int bad : {5, 6, -1}) {
    panel.ChangeState(static_cast<PanelState>(bad));
    EXPECT_EQ(panel.GetState(), S::Appear) << bad;
    EXPECT_EQ(panel.GetCountdown(), 0) << bad;
    EXPECT_TRUE(panel.IsDirty()) << bad;
  }
  // Above, the panel was dirty anyway; only from rest can it be seen that a bad state does not
  // mark it dirty.
  Rest(panel);
  panel.ChangeState(static_cast<PanelState>(-1));
  EXPECT_FALSE(panel.IsDirty());
}

TEST_F(PanelTest, AddCountsWhiteUpWithWrapAndBreaksBlackPastFive) {
  struct Case {
    PanelColor color;
    std::int16_t number;
    std::int16_t add;
    PanelColor becomes;
    std::int16_t becomes_number;
  } cases[] = {
      {.color = PC::White, .number = 5, .add = 1, .becomes = PC::White, .becomes_number = 1},
      {.color = PC::White, .number = 3, .add = 1, .becomes = PC::White, .becomes_number = 4},
      {.color = PC::White, .number = 1, .add = 1, .becomes = PC::White, .becomes_number = 2},
      // 3 + 2 is not past 5: the black panel holds.
      {.color = PC::Black, .number = 3, .add = 2, .becomes = PC::Black, .becomes_number = 3},
      // 3 + 3 breaks it into an empty white cell.
      {.color = PC::Black, .number = 3, .add = 3, .becomes = PC::White, .becomes_number = 0},
      {.color = PC::Black, .number = 5, .add = 1, .becomes = PC::White, .becomes_number = 0},
      {.color = PC::Black, .number = 4, .add = 1, .becomes = PC::Black, .becomes_number = 4},
      {.color = PC::Black, .number = 4, .add = 2, .becomes = PC::White, .becomes_number = 0},
      // A chain as long as a field can count.
      {.color = PC::Black, .number = 5, .add = 32767, .becomes = PC::White, .becomes_number = 0},
  };
  // A black panel breaks when its number plus the added amount passes 5. The last case sums to
  // 32772, more than a std::int16_t holds: cut to that type it would be negative and the panel
  // would wrongly hold.
  for (const Case& c : cases) {
    CPanel p;
    p.Place(c.color, c.number);
    Rest(p);
    p.Add(c.add);
    EXPECT_EQ(p.GetColor(), c.becomes) << c.color << "," << c.number << " + " << c.add;
    EXPECT_EQ(p.GetNumber(), c.becomes_number) << c.color << "," << c.number << " + " << c.add;
    // Holds for the black panel that keeps its number too: 3 + 2 changes nothing in it, yet it
    // goes through Change.
    EXPECT_EQ(p.GetState(), S::Change);
    EXPECT_EQ(p.GetCountdown(), 1);
    EXPECT_TRUE(p.IsDirty());
  }
}

TEST_F(PanelTest, InitInTheMiddleOfAnEffectLeavesAnEmptyCleanPanelInPlace) {
  panel.Place(PanelColor::Black, 5);
  panel.Remove();
  // Leaves the vanish at countdown 3 with the 5 still in place, so Init has state, countdown,
  // number and colour to clear.
  panel.Update();
  panel.Init();
  EXPECT_EQ(panel.GetState(), S::Still);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_FALSE(panel.IsDirty());
  EXPECT_EQ(panel.GetNumber(), 0);
  EXPECT_EQ(panel.GetColor(), PanelColor::White);
  EXPECT_TRUE(SameCell(Painted(), Plain(kUnpainted)));
  // A clean panel paints nothing, so it is marked for drawing again; the face then appearing at
  // kCell shows that Init kept the position.
  panel.ChangeState(S::Still);
  EXPECT_TRUE(SameCell(Painted(), Face(0, 0))) << "the panel kept its place";
}

TEST_F(PanelTest, PlaceCutsAVanishShort) {
  panel.Place(PanelColor::White, 2);
  Rest(panel);
  panel.Remove();
  panel.Update();
  panel.Update();
  // The vanish is at countdown 2 here and the old number has not been cleared yet; Place must not
  // wait for it.
  panel.Place(PanelColor::White, 4);
  EXPECT_EQ(panel.GetState(), S::Appear);
  EXPECT_EQ(panel.GetCountdown(), 1);
  EXPECT_EQ(panel.GetNumber(), 4);
}

// A number outside 0 to 5 has no face on the sheet: the panel stops the
// program rather than copy another part of the sheet, in every build.
TEST(PanelDeathTest, PlacingANumberWithNoFaceStopsTheProgram) {
  // In this style the child process runs the test afresh from its start instead of going on from a
  // fork in the middle. The panel here is untouched by either Place, since both run in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CPanel panel;
  EXPECT_DEATH(panel.Place(PanelColor::White, 6), "num <= 5");
  EXPECT_DEATH(panel.Place(PanelColor::Black, -1), "num >= 0");
}

TEST_F(PanelTest, ARestingCleanPanelIsLeftAloneByUpdate) {
  Rest(panel);
  // The countdown is already 0 and must stay there rather than go below it.
  panel.Update();
  EXPECT_EQ(panel.GetState(), S::Still);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_FALSE(panel.IsDirty());
}
}  // namespace
