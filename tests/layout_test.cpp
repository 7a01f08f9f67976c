// The game's table of where everything is drawn holds the design's numbers, stated here from the tests' own side
// (support/places.h): the tests that take their places from the table would move with a wrong number in it.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/screen_layout.h"
#include "support/places.h"

namespace {

::testing::AssertionResult SameText(const TextPlace& table, const Place::Text& design) {
  if (table.x == design.x && table.y == design.y && table.size == design.size) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the table has (" << table.x << ", " << table.y << ") size " << table.size
                                       << ", the design (" << design.x << ", " << design.y << ") size " << design.size;
}

// A value area as the design writes it, corners included, cut to the picture (the score area's last row lies below
// it): the table's rectangle leaves its right and bottom out.
::testing::AssertionResult SameArea(const ValueArea& table, const Place::Box& design) {
  const Rect& a = table.area;
  if (a.x0 == design.x0 && a.y0 == design.y0 && a.x1 == design.x1 + 1 && a.y1 == std::min(design.y1 + 1, 480) &&
      table.size == Place::ValueSize) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the table has (" << a.x0 << ", " << a.y0 << ")-(" << a.x1 - 1 << ", "
                                       << a.y1 - 1 << ") size " << table.size;
}

TEST(LayoutTable, TheGameScreenIsWhereTheDesignPutsIt) {
  EXPECT_EQ(CellArea(0, 0).x0, Place::BoardLeft);
  EXPECT_EQ(CellArea(0, 0).y0, Place::BoardTop);
  EXPECT_EQ(CellArea(5, 5).x1, Place::BoardLeft + 6 * Place::PanelSize);
  EXPECT_EQ(CellArea(5, 5).y1, Place::BoardTop + 6 * Place::PanelSize);
  EXPECT_EQ(CellArea(2, 3).x0, Place::BoardLeft + 2 * Place::PanelSize);
  EXPECT_EQ(CellArea(2, 3).y0, Place::BoardTop + 3 * Place::PanelSize);
  for (const PlacedText& mode : kModeNames) EXPECT_TRUE(SameText(mode.at, Place::ModeName)) << mode.text;
  EXPECT_TRUE(SameText(kHeadings[0].at, Place::PanelHeading)) << kHeadings[0].text;
  EXPECT_TRUE(SameText(kHeadings[1].at, Place::LevelHeading)) << kHeadings[1].text;
  EXPECT_TRUE(SameText(kHeadings[2].at, Place::TimeHeading)) << kHeadings[2].text;
  EXPECT_TRUE(SameText(kGameOver.at, Place::GameOver));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kPreviews[static_cast<std::size_t>(i)].x, Place::PreviewX[i]) << "preview " << i;
    EXPECT_EQ(kPreviews[static_cast<std::size_t>(i)].y, Place::PreviewY) << "preview " << i;
  }
  EXPECT_TRUE(SameArea(kScoreArea, Place::ScoreArea)) << "score";
  EXPECT_TRUE(SameArea(kLevelArea, Place::LevelArea)) << "level";
  EXPECT_TRUE(SameArea(kTimeArea, Place::TimeArea)) << "time";
}

TEST(LayoutTable, TheTitleScreenIsWhereTheDesignPutsIt) {
  EXPECT_TRUE(SameText(kTitle.at, Place::Title));
  EXPECT_EQ(kTitle.at.x + kTitleShadowOffset, Place::TitleShadow.x);
  EXPECT_EQ(kTitle.at.y + kTitleShadowOffset, Place::TitleShadow.y);
  EXPECT_TRUE(SameText(kBestScoresLabel.at, Place::BestScoresLabel));
  EXPECT_TRUE(SameText(kBestScores[0].at, Place::BestScore[0])) << kBestScores[0].text;
  EXPECT_TRUE(SameText(kBestScores[1].at, Place::BestScore[1])) << kBestScores[1].text;
  for (int item = 0; item < 3; ++item) {
    const std::size_t i = static_cast<std::size_t>(item);
    EXPECT_TRUE(SameText(kMenu[i].at, Place::MenuItem[item])) << kMenu[i].text;
    const Rect band = MenuBandArea(item);
    EXPECT_EQ(band.y0, Place::MenuBandFirstRow[item]) << "item " << item;
    EXPECT_EQ(band.y1 - 1, Place::MenuBandLastRow[item]) << "item " << item;
    EXPECT_EQ(band.x0 - 1, Place::MenuBandLeftOut) << "item " << item;
    EXPECT_EQ(band.x1, Place::MenuBandRightOut) << "item " << item;
  }
  EXPECT_TRUE(SameText(kCreditAt, Place::Credit));
}

}  // namespace
