// A panel's effects frame by frame, its count-ups, and what it paints.
#include <gtest/gtest.h>

#include <vector>

#include "board/panel.h"
#include "support/scene.h"

namespace {
constexpr int kX = 80, kY = 144;
constexpr Color kUnpainted = Bgr(0x123456);  // no picture of a panel uses it

// What a panel leaves in its cell after Paint.
enum class Picture { Nothing, WhiteBox, Face, Wipe };

struct PanelTest : ::testing::Test {
  Scene scene;
  CPanel panel;
  CellShown shown;  // what the cell shows, as the window's draw state keeps it
  void SetUp() override { panel.Move(kX, kY); }

  std::vector<Color> Cell(const Surface& s, int x, int y) const {
    std::vector<Color> cell;
    for (int r = 0; r < 64; ++r) cell.insert(cell.end(), s.Row(y + r) + x, s.Row(y + r) + x + 64);
    return cell;
  }
  std::vector<Color> Painted() {
    Surface& game = scene.frm.PicGame;
    game.FillBox(kX, kY, kX + 63, kY + 63, kUnpainted);
    panel.Paint(game, scene.frm.PicPanels, shown);
    return Cell(game, kX, kY);
  }
  std::vector<Color> Face(int color, int number) const {
    return Cell(scene.frm.PicPanels, 64 * number, 64 * color);
  }
  // The face with the empty face's left `64 - 16 cd` columns over its middle.
  std::vector<Color> Wipe(int color, int number, int cd) const {
    std::vector<Color> cell = Face(color, number);
    const std::vector<Color> empty = Face(0, 0);
    for (int r = 0; r < 64; ++r) {
      for (int i = 0; i < 64 - 16 * cd; ++i) cell[static_cast<std::size_t>(r * 64 + 8 * cd + i)] = empty[static_cast<std::size_t>(r * 64 + i)];
    }
    return cell;
  }
  std::vector<Color> Expected(Picture p, int color, int number, int cd) const {
    switch (p) {
      case Picture::Nothing: return std::vector<Color>(64 * 64, kUnpainted);
      case Picture::WhiteBox: return std::vector<Color>(64 * 64, Bgr(0xFFFFFF));
      case Picture::Face: return Face(color, number);
      case Picture::Wipe: return Wipe(color, number, cd);
    }
    return {};
  }
};

struct Step {
  PanelState state;
  std::int16_t countdown;
  std::int16_t number;
  Picture picture;
};

void ExpectFrames(PanelTest& t, const std::vector<Step>& frames, PanelColor color) {
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    if (f > 0) t.panel.Update();
    const Step& s = frames[f];
    EXPECT_EQ(t.panel.GetState(), s.state);
    EXPECT_EQ(t.panel.GetCountdown(), s.countdown);
    EXPECT_EQ(t.panel.GetNumber(), s.number);
    const int painted_color = s.number == 0 ? 0 : static_cast<int>(color);
    EXPECT_TRUE(t.Painted() == t.Expected(s.picture, painted_color, s.number, s.countdown));
  }
}

using S = PanelState;
using PC = PanelColor;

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
  for (int i = 0; i < 10; ++i) panel.Update();
  EXPECT_EQ(panel.GetState(), S::Target);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_TRUE(panel.IsDirty());
  // The empty face with a one-pixel yellow square from (16, 16) to (47, 47).
  std::vector<Color> expected = Face(0, 0);
  for (int i = 16; i <= 47; ++i) {
    for (int at : {16 * 64 + i, 47 * 64 + i, i * 64 + 16, i * 64 + 47}) expected[static_cast<std::size_t>(at)] = Bgr(0x00FFFF);
  }
  EXPECT_TRUE(Painted() == expected);
}

TEST_F(PanelTest, ChangeStateToNoStateChangesNothing) {
  panel.Place(PanelColor::White, 2);
  panel.Update();
  for (int bad : {5, 6, -1}) {
    panel.ChangeState(static_cast<PanelState>(bad));
    EXPECT_EQ(panel.GetState(), S::Appear) << bad;
    EXPECT_EQ(panel.GetCountdown(), 0) << bad;
    EXPECT_TRUE(panel.IsDirty()) << bad;
  }
  Rest(panel);
  panel.ChangeState(static_cast<PanelState>(-1));
  EXPECT_FALSE(panel.IsDirty());
}

TEST_F(PanelTest, AddCountsWhiteUpWithWrapAndBreaksBlackPastFive) {
  struct Case {
    PanelColor color;
    std::int16_t number, add;
    PanelColor want_color;
    std::int16_t want_number;
  } cases[] = {
      {PC::White, 5, 1, PC::White, 1}, {PC::White, 3, 1, PC::White, 4}, {PC::White, 1, 1, PC::White, 2},
      {PC::Black, 3, 2, PC::Black, 3},  // 3 + 2 is not past 5: the black panel holds
      {PC::Black, 3, 3, PC::White, 0},  // 3 + 3 breaks it into an empty white cell
      {PC::Black, 5, 1, PC::White, 0}, {PC::Black, 4, 1, PC::Black, 4}, {PC::Black, 4, 2, PC::White, 0},
      {PC::Black, 5, 32767, PC::White, 0},  // a chain as long as a field can count
  };
  for (const Case& c : cases) {
    CPanel p;
    p.Place(c.color, c.number);
    Rest(p);
    p.Add(c.add);
    EXPECT_EQ(p.GetColor(), c.want_color) << c.color << "," << c.number << " + " << c.add;
    EXPECT_EQ(p.GetNumber(), c.want_number) << c.color << "," << c.number << " + " << c.add;
    EXPECT_EQ(p.GetState(), S::Change);
    EXPECT_EQ(p.GetCountdown(), 1);
    EXPECT_TRUE(p.IsDirty());
  }
}

TEST_F(PanelTest, InitInTheMiddleOfAnEffectLeavesAnEmptyCleanPanelInPlace) {
  panel.Place(PanelColor::Black, 5);
  panel.Remove();
  panel.Update();
  panel.Init();
  EXPECT_EQ(panel.GetState(), S::Still);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_FALSE(panel.IsDirty());
  EXPECT_EQ(panel.GetNumber(), 0);
  EXPECT_EQ(panel.GetColor(), PanelColor::White);
  EXPECT_TRUE(Painted() == Expected(Picture::Nothing, 0, 0, 0));
  panel.ChangeState(S::Still);
  EXPECT_TRUE(Painted() == Face(0, 0)) << "the panel kept its place";
}

TEST_F(PanelTest, PlaceCutsAVanishShort) {
  panel.Place(PanelColor::White, 2);
  Rest(panel);
  panel.Remove();
  panel.Update();
  panel.Update();
  panel.Place(PanelColor::White, 4);
  EXPECT_EQ(panel.GetState(), S::Appear);
  EXPECT_EQ(panel.GetCountdown(), 1);
  EXPECT_EQ(panel.GetNumber(), 4);
}

TEST_F(PanelTest, ARestingCleanPanelIsLeftAloneByUpdate) {
  Rest(panel);
  panel.Update();
  EXPECT_EQ(panel.GetState(), S::Still);
  EXPECT_EQ(panel.GetCountdown(), 0);
  EXPECT_FALSE(panel.IsDirty());
}
}  // namespace
