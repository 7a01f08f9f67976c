// Where everything on the game's two screens is drawn and in which colour: the
// one table that the drawing code and the tests both read.
#pragma once

#include <array>
#include <string_view>

#include "platform/surface.h"

// The picture both screens are drawn on.
inline constexpr int kGameWidth = 640;
inline constexpr int kGameHeight = 480;
inline constexpr Rect kWholePicture{0, 0, kGameWidth, kGameHeight};

// A point of the picture: the top-left of a text or of a copied face.
struct Spot {
  int x = 0;
  int y = 0;
};

// A text's top-left and its base size: it is drawn at size × FontScale points.
struct TextPlace {
  int x = 0;
  int y = 0;
  int size = 0;
};

// The colours of the screens and of the panel faces, by what they are for.
struct Palette {
  Color background;  // of every screen
  // The game screen.
  Color mode_name;
  Color headings;
  Color values;  // the score line, the level and the time
  Color game_over;
  Color target_mark;
  Color flash;  // a panel just placed or counted up
  // The title screen.
  Color title;
  Color title_shadow;
  Color best_scores;
  Color menu_item;
  Color menu_item_under_pointer;
  Color credit;
  // The faces of the panel sheet.
  Color empty_face;
  Color white_face;
  Color black_face;
  Color face_border;  // of the white faces and the empty ones
  Color black_face_border;
  Color white_face_pips;
  Color black_face_pips;
  Color large_pip;  // the one pip of a 1, on both colours
  Color large_pip_outline;
};

inline constexpr Palette kPalette{
    .background = Bgr(0x9FFF5F),
    .mode_name = Bgr(0xFF0000),
    .headings = Bgr(0x0000FF),
    .values = Bgr(0xFF0000),
    .game_over = Bgr(0x00FFFF),
    .target_mark = Bgr(0x00FFFF),
    .flash = Bgr(0xFFFFFF),
    .title = Bgr(0x3F3F9F),
    .title_shadow = Bgr(0x000000),
    .best_scores = Bgr(0x800000),
    .menu_item = Bgr(0x800000),
    .menu_item_under_pointer = Bgr(0xFF0000),
    .credit = Bgr(0x000080),
    .empty_face = Bgr(0x008000),
    .white_face = Bgr(0xFFFFFF),
    .black_face = Bgr(0x000000),
    .face_border = Bgr(0x000000),
    .black_face_border = Bgr(0xFFFFFF),
    .white_face_pips = Bgr(0x000000),
    .black_face_pips = Bgr(0x808080),
    .large_pip = Bgr(0x0000FF),
    .large_pip_outline = Bgr(0x000000),
};

// The game screen.

// The board: 6 × 6 cells of 64 × 64 pixels from (16, 16).
inline constexpr int kBoardCells = 6;
inline constexpr int kPanelSize = 64;
inline constexpr int kBoardLeft = 16;                                      // pixel x of column 0
inline constexpr int kBoardTop = 16;                                       // pixel y of row 0
inline constexpr int kBoardRight = kBoardLeft + kBoardCells * kPanelSize;  // first pixel x right of the board
inline constexpr int kBoardBottom = kBoardTop + kBoardCells * kPanelSize;
inline constexpr Rect kBoardArea{kBoardLeft, kBoardTop, kBoardRight, kBoardBottom};

// The cell of column `column` and row `row`.
constexpr Rect CellArea(int column, int row) {
  const int x = kBoardLeft + kPanelSize * column, y = kBoardTop + kPanelSize * row;
  return Rect{x, y, x + kPanelSize, y + kPanelSize};
}

// A target's mark: a square of one-pixel lines this far inside its cell.
inline constexpr int kTargetMarkInset = 16;

// The panel to place, then the two that follow it.
inline constexpr std::array<Spot, 3> kPreviews = {{{424, 144}, {496, 144}, {568, 144}}};
inline constexpr Rect kPreviewArea{kPreviews[0].x, kPreviews[0].y, kPreviews[2].x + kPanelSize,
                                   kPreviews[0].y + kPanelSize};

// A text the game writes, and where.
struct PlacedText {
  std::string_view text;
  TextPlace at;
};

// The mode name, by mode number, and the headings, all written at the start of
// a game.
inline constexpr std::array<PlacedText, 2> kModeNames = {{
    {.text = "HITASURA", .at = {.x = 432, .y = 16, .size = 28}},
    {.text = "PUZZLE", .at = {.x = 432, .y = 16, .size = 28}},
}};
inline constexpr std::array<PlacedText, 3> kHeadings = {{
    {.text = "PANEL", .at = {.x = 432, .y = 80, .size = 28}},
    {.text = "LEVEL", .at = {.x = 432, .y = 208, .size = 28}},
    {.text = "TIME", .at = {.x = 432, .y = 336, .size = 28}},
}};

// An area cleared to the background before its value is written at its
// top-left, on every frame in which the value changes. The score area's
// last row as the board clears it (y = 480) lies below the picture.
struct ValueArea {
  Rect area;
  int size = 0;
};
// Where a value area's text is written: at the area's top-left.
constexpr TextPlace ValueTextAt(const ValueArea& value) {
  return TextPlace{.x = value.area.x0, .y = value.area.y0, .size = value.size};
}
inline constexpr ValueArea kScoreArea{.area = {16, 416, 401, 480}, .size = 32};
inline constexpr ValueArea kLevelArea{.area = {432, 272, 625, 337}, .size = 32};
inline constexpr ValueArea kTimeArea{.area = {432, 400, 625, 465}, .size = 32};

// Over the board once the game has ended.
inline constexpr PlacedText kGameOver{.text = "GAME OVER", .at = {.x = 75, .y = 144, .size = 32}};

// The title screen.

// The title, and its shadow this far right and down from it.
inline constexpr PlacedText kTitle{.text = "ロクマス", .at = {.x = 90, .y = 36, .size = 64}};
inline constexpr int kTitleShadowOffset = 2;

// The best scores across the top: a label, and each mode's label followed by
// its best score.
inline constexpr PlacedText kBestScoresLabel{.text = "HI-SCORE", .at = {.x = 16, .y = 0, .size = 16}};
inline constexpr std::array<PlacedText, 2> kBestScores = {{
    {.text = "HITASURA:", .at = {.x = 144, .y = 0, .size = 16}},
    {.text = "PUZZLE:", .at = {.x = 400, .y = 0, .size = 16}},
}};

// The menu: items 0 and 1 start the game of that mode number, the quit item
// ends the program.
inline constexpr int kMenuTextSize = 28;
inline constexpr std::array<PlacedText, 3> kMenu = {{
    {.text = "ひたすらモード", .at = {.x = 140, .y = 216, .size = kMenuTextSize}},
    {.text = "ぱずるモード", .at = {.x = 168, .y = 288, .size = kMenuTextSize}},
    {.text = "ゲームをやめる", .at = {.x = 140, .y = 360, .size = kMenuTextSize}},
}};
inline constexpr int kQuitItem = 2;

// The bands the pointer highlights an item in: all between x = left and
// right, both left out; item i's band is the `pitch` rows from
// top + pitch × i.
struct MenuBands {
  int left = 0;
  int right = 0;
  int top = 0;
  int pitch = 0;
};
inline constexpr MenuBands kMenuBands{.left = 140, .right = 500, .top = 207, .pitch = 72};

// Item `item`'s band.
constexpr Rect MenuBandArea(int item) {
  return Rect{kMenuBands.left + 1, kMenuBands.top + kMenuBands.pitch * item, kMenuBands.right,
              kMenuBands.top + kMenuBands.pitch * (item + 1)};
}
// The middle of item `item`'s band: where a player presses it.
constexpr Spot InMenuBand(int item) {
  const Rect band = MenuBandArea(item);
  return Spot{(band.x0 + band.x1) / 2, (band.y0 + band.y1) / 2};
}

// The line at the foot of the title screen.
inline constexpr TextPlace kCreditAt{.x = 116, .y = 442, .size = 16};
// A credit, true on every system and the same in every build, whatever the
// player plays with.
inline constexpr char kCreditLine[] = "(C) 2026 ロクマス developers";
