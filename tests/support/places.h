// Where the game's design puts everything on its two screens, by name, for the tests to say where a player should
// find a text, a face or a band without asking the game's own table (src/board/screen_layout.h), which they check.
#pragma once

namespace Place {

// A text's top-left and its base size (drawn at size × FontScale points).
struct Text {
  int x, y, size;
};
// A box by its two corners, both included, as the design writes boxes.
struct Box {
  int x0, y0, x1, y1;
};

// The game screen.
inline constexpr int BoardLeft = 16, BoardTop = 16, PanelSize = 64;  // cell (c, r) at (16 + 64c, 16 + 64r)
inline constexpr Text ModeName{432, 16, 28};
inline constexpr Text PanelHeading{432, 80, 28};
inline constexpr Text LevelHeading{432, 208, 28};
inline constexpr Text TimeHeading{432, 336, 28};
inline constexpr Text GameOver{75, 144, 32};
inline constexpr int PreviewX[3] = {424, 496, 568}, PreviewY = 144;
inline constexpr Box ScoreArea{16, 416, 400, 480};
inline constexpr Box LevelArea{432, 272, 624, 336};
inline constexpr Box TimeArea{432, 400, 624, 464};
inline constexpr int ValueSize = 32;  // the score line, the level and the time, each at its area's top-left

// The title screen.
inline constexpr Text Title{90, 36, 64};
inline constexpr Text TitleShadow{92, 38, 64};
inline constexpr Text BestScoresLabel{16, 0, 16};                   // "HI-SCORE"
inline constexpr Text BestScore[2] = {{144, 0, 16}, {400, 0, 16}};  // "HITASURA:" and "PUZZLE:", each with its score
inline constexpr Text MenuItem[3] = {{140, 216, 28}, {168, 288, 28}, {140, 360, 28}};
// The rows of the pointer that highlight each item, both included, and the columns strictly between which it must be.
inline constexpr int MenuBandFirstRow[3] = {207, 279, 351}, MenuBandLastRow[3] = {278, 350, 422};
inline constexpr int MenuBandLeftOut = 140, MenuBandRightOut = 500;
inline constexpr Text Credit{116, 442, 16};

}  // namespace Place
