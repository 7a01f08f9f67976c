// Boards laid out from rows of characters.
#include "support/layout.h"

// Turns rows of characters into settled panels, resetting, placing and resting each cell in turn;
// the cursor is set only then, and the targets are marked last because they depend on both.
void Rest(CPanel& panel) {
  for (int i = 0; i < 8 && (panel.GetState() != PanelState::Still || panel.IsDirty()); ++i) panel.Update();
}

void LayOut(BoardAccess& board, const std::array<std::string, 6>& rows, int cur_col, int cur_row) {
  for (int r = 0; r < kBoardCells; ++r) {
    for (int c = 0; c < kBoardCells; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)].at(static_cast<std::size_t>(c));
      CPanel& panel = board.Panel(c, r);
      panel.Init();
      if (ch >= '1' && ch <= '5') panel.Place(PanelColor::White, static_cast<std::int16_t>(ch - '0'));
      // The letter's distance from 'a' plus one is the strength: 'c' gives 3.
      if (ch >= 'a' && ch <= 'e') panel.Place(PanelColor::Black, static_cast<std::int16_t>(ch - 'a' + 1));
      Rest(panel);
    }
  }
  board.CurCol() = static_cast<std::int16_t>(cur_col);
  board.CurRow() = static_cast<std::int16_t>(cur_row);
  board.MarkTargets();
}
