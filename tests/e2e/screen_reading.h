// Reading a captured picture of the game's window as the player reads it:
// the title's menu, the cells of the board and the panels to come.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "board/board.h"
#include "platform/surface.h"
#include "support/shades.h"

// Text sizes are base sizes times this; the desktop counts 15 twips to the pixel.
float PointsOf(int base_size);

// A pixel of the picture.
using Point = Spot;

// The title screen.
inline constexpr int kMenuItems = static_cast<int>(kMenu.size());
inline constexpr int kNoItem = -1;
// The band of the screen that holds menu item `item` and nothing else.
Rect MenuItemArea(int item);
// A point inside the highlight band of `item`.
Point OnMenuItem(int item);
// A point of the title beside the menu, in no band.
inline constexpr Point kLeftOfTheMenu{kMenuBands.left - 90, InMenuBand(1).y};
// The one item drawn in blue while the others are navy, kNoItem when all are
// navy; a failure for any other picture.
::testing::AssertionResult ShowsHighlight(const Surface& shot, int item);
// The title in its colour over its shadow, on the background.
::testing::AssertionResult ShowsTitleScreen(const Surface& shot);

// The board and the previews.
enum class CellKind { Other, Empty, Target, WhiteFace, BlackFace };
struct CellLook {
  CellKind kind = CellKind::Other;
  int pips = 0;  // 1 to 5 on a face
  bool operator==(const CellLook&) const = default;
};
std::string Describe(const CellLook& look);
inline constexpr CellLook kEmptyCell{CellKind::Empty, 0};
inline constexpr CellLook kTargetCell{CellKind::Target, 0};

// Top-left corners of the cell (col, row) and of the three panels to come,
// the one to place first.
Point CellCorner(int col, int row);
Point CellMiddle(int col, int row);
inline constexpr std::array<Point, 3> kPreviewCorners = kPreviews;

// What the 64 × 64 panel at `corner` shows.
CellLook ReadPanel(const Surface& shot, Point corner);
// The 64 × 64 panel at `corner` as a picture of its own.
Surface PanelPicture(const Surface& shot, Point corner);
// Whether the panel at `corner` is pixel for pixel `panel`.
bool ShowsPanel(const Surface& shot, Point corner, const Surface& panel);

using BoardLooks = std::array<std::array<CellLook, kBoardCells>, kBoardCells>;  // [col][row]
BoardLooks ReadBoard(const Surface& shot);
// The board at the end of the opening: every cell empty, the nine cells of
// columns 1 to 3 and rows 1 to 3 marked as targets.
BoardLooks OpenedBoard();
// Every cell matching `expected`, or the cells that do not.
::testing::AssertionResult BoardShows(const Surface& shot, const BoardLooks& expected);
// Whether the mode name at the top right reads `name`.
::testing::AssertionResult ShowsModeName(const Surface& shot, const char* name);

// Screens that show more than the picture, pixel for pixel.
// The bounding box of the pixels in `color`; empty when there are none.
Rect AreaOfColor(const Surface& shot, Color color);
// The block `r` of `shot` (which must lie inside it) as a picture of its own.
Surface Crop(const Surface& shot, const Rect& r);
// `shot` read back to one pixel per `scale` × `scale` square when every
// square is of one colour; else nothing, and `why` names a square that is not.
std::optional<Surface> WholePixels(const Surface& shot, int scale, std::string& why);
