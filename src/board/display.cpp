// The game screen: the panels that changed, the previews, score, level, time.
#include "board/board.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/draw_state.h"
#include "board/number_text.h"
#include "platform/surface.h"

namespace {
// Which panel states each board state lets paint: bit s stands for panel
// state s.
constexpr unsigned Bit(PanelState panel_state) { return 1u << static_cast<int>(panel_state); }
constexpr unsigned kAllPanels = 0x1Fu;
constexpr std::array<unsigned, 7> kPaintedPanels = {
    Bit(PanelState::Appear),                      // Opening
    kAllPanels,                                   // Waiting
    Bit(PanelState::Still) | Bit(PanelState::Appear),  // Placing
    Bit(PanelState::Vanish),                      // Vanishing
    Bit(PanelState::Change),                      // Adding
    0,                                            // (no state 5)
    kAllPanels,                                   // Over
};

unsigned PaintedPanels(BoardState board_state) {
  const auto index = static_cast<std::size_t>(board_state);
  return index < kPaintedPanels.size() ? kPaintedPanels[index] : 0;
}

// Clears the value area and writes `text` at its top-left, unless it already
// shows that text.
void PaintValue(DrawState& drawn, std::optional<std::string>& shown, const ValueArea& value, std::string text) {
  if (shown == text) return;
  const Rect& a = value.area;
  drawn.game.FillBox(a.x0, a.y0, a.x1 - 1, a.y1 - 1, kPalette.background);
  Write(drawn, ValueTextAt(value), text);
  shown = std::move(text);
}
}  // namespace

std::string CBoard::HiScoreString(GameMode md) const {
  return RightAligned(HiScore[static_cast<std::size_t>(md)], 8);
}

std::string CBoard::ScoreString() const {
  if (Mode == GameMode::Endless && State == BoardState::Vanishing) {
    // The two factors of the points this merge step has just earned.
    const std::int64_t chain = Chain;
    return LastChars(std::string(8, ' ') + NumberText(MergeCount * 10) + " \u00D7" + NumberText(chain * chain), 12);
  }
  return "SCORE" + RightAligned(Score, 8);
}

void CBoard::Paint(DrawState& drawn) const {
  // The frame in which the first row appears.
  if (State == BoardState::Opening && Remain == kOpeningRows - 1) PaintHeadings(drawn);
  GameShown& shown = drawn.game_shown ? *drawn.game_shown : drawn.game_shown.emplace();
  const Cells repainted = PaintPanels(drawn, shown);
  PaintGameOver(drawn, shown, repainted);
  PaintPreviews(drawn, shown);
  PaintValues(drawn, shown);
}

void CBoard::PaintHeadings(DrawState& drawn) const {
  drawn.game.FillBox(0, 0, kGameWidth - 1, kGameHeight - 1, kPalette.background);
  drawn.game_shown.emplace();
  const auto mode = static_cast<std::size_t>(Mode);
  if (mode < kModeNames.size()) {
    drawn.game.TextColor = kPalette.mode_name;
    Write(drawn, kModeNames[mode].at, kModeNames[mode].text);
  }
  drawn.game.TextColor = kPalette.headings;
  for (const PlacedText& heading : kHeadings) Write(drawn, heading.at, heading.text);
}

CBoard::Cells CBoard::PaintPanels(DrawState& drawn, GameShown& shown) const {
  const unsigned painted = PaintedPanels(State);
  Cells repainted;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      const CPanel& panel = Panels[c][r];
      if ((painted & Bit(panel.GetState())) == 0) continue;
      if (panel.Paint(drawn.game, drawn.sheet, shown.cells[c][r])) {
        repainted.set(static_cast<std::size_t>(kBoardCells * c + r));
      }
    }
  }
  return repainted;
}

// "GAME OVER" is drawn after the panels, so that it stays on top of the cells
// that repaint under it. Once it lies whole over the board it is laid again
// only over the cells drawn afresh beneath it: its edges, blended over what
// lay under them, would grow harder with each frame they were inked again.
void CBoard::PaintGameOver(DrawState& drawn, GameShown& shown, const Cells& repainted) const {
  if (State != BoardState::Over) return;
  drawn.game.TextColor = kPalette.game_over;
  if (!shown.game_over) {
    Write(drawn, kGameOver.at, kGameOver.text);
    shown.game_over = true;
    return;
  }
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      const Rect cell = CellArea(c, r);
      // A text lies right of and below its top-left.
      const bool under_text = cell.x1 > kGameOver.at.x && cell.y1 > kGameOver.at.y;
      if (!under_text || !repainted.test(static_cast<std::size_t>(kBoardCells * c + r))) continue;
      Write(drawn, kGameOver.at, kGameOver.text, cell);
    }
  }
}

void CBoard::PaintPreviews(DrawState& drawn, GameShown& shown) const {
  const std::array<std::int16_t, 3> faces{Current, NextNum[0], NextNum[1]};
  if (shown.previews == faces) return;
  shown.previews = faces;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    BitBlt(drawn.game, kPreviews[i].x, kPreviews[i].y, kPanelSize, kPanelSize, drawn.sheet, kPanelSize * faces[i], 0);
  }
}

void CBoard::PaintValues(DrawState& drawn, GameShown& shown) const {
  drawn.game.TextColor = kPalette.values;
  PaintValue(drawn, shown.score, kScoreArea, ScoreString());
  PaintValue(drawn, shown.level, kLevelArea, RightAligned(Level, 6));
  PaintValue(drawn, shown.time, kTimeArea, RightAligned(ShownTime(Time), 6));
}
