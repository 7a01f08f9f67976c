// The game window's picture as its drawing code knows it: the surfaces it is
// drawn on, and what the game screen or the title shows there as last drawn,
// so that a frame draws only what would come out different.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/face.h"
#include "board/screen_layout.h"
#include "platform/surface.h"
#include "platform/text.h"

// What one cell of the board shows as last drawn, as far as it spares a
// drawing: a target's mark, once drawn, is left as it is.
struct CellShown {
  // The face under the target mark drawn last, until the cell is drawn
  // otherwise.
  std::optional<Face> marked;
};

// The game screen as last drawn, from the frame that cleared the picture for
// it. Where a part is not set, it is still to be drawn.
struct GameShown {
  std::array<std::array<CellShown, kBoardCells>, kBoardCells> cells{};  // [column][row]
  std::optional<std::array<std::int16_t, 3>> previews;
  std::optional<std::string> score, level, time;
  bool game_over = false;  // "GAME OVER" lies whole over the board
};

// The title screen as last drawn: the item under the pointer and the two best
// scores, which are all that its picture depends on.
struct TitleShown {
  std::int16_t hover = 0;
  std::string endless_best;
  std::string puzzle_best;
  bool operator==(const TitleShown&) const = default;
};

// One per window, owned by it and handed to whatever draws on its picture.
struct DrawState {
  DrawState(Surface& game_surface, const Surface& panel_sheet) : game(game_surface), sheet(panel_sheet) {}

  Surface& game;         // the picture shown (PicGame)
  const Surface& sheet;  // the panel faces (PicPanels)
  float font_scale = 0;  // every text's base size is multiplied by this
  // What the picture shows: the game screen, or the title, or neither (before
  // the first title frame). Whatever draws one screen drops the other's.
  std::optional<GameShown> game_shown;
  std::optional<TitleShown> title_shown;
};

// Writes `text` on the picture at its place, in its size times the font
// scale and the picture's text colour; only within `within`, when given.
// Every text of both screens is written so, from the layout table.
inline void Write(DrawState& drawn, const TextPlace& at, std::string_view text, const Rect& within = kWholePicture) {
  drawn.game.FontSize = static_cast<float>(at.size) * drawn.font_scale;
  PrintAt(drawn.game, at.x, at.y, text, within);
}
