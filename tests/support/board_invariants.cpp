// What holds of every board after every frame of any game.
#include "support/board_invariants.h"

#include <cstdlib>

namespace {
// Walks the cells once, checking each panel by itself while counting targets and the empty cells
// around the cursor, then judges time, state and those two counts. The first fault found is
// returned as text and ends the check, so a later one stays unreported until that one is gone.
std::string At(int c, int r) { return " at cell " + std::to_string(c) + "," + std::to_string(r); }

bool KnownBoardState(BoardState state) {
  switch (state) {
    case BoardState::Opening:
    case BoardState::Waiting:
    case BoardState::Placing:
    case BoardState::Vanishing:
    case BoardState::Adding:
    case BoardState::Over:
      return true;
    default:
      return false;
  }
}

std::string PanelFault(const CPanel& p) {
  if (p.GetNumber() < 0 || p.GetNumber() > 5) return "a number outside 0 to 5";
  if (p.GetColor() != PanelColor::White && p.GetColor() != PanelColor::Black) return "a colour outside white and black";
  const auto state = static_cast<int>(p.GetState());
  if (state < 0 || state > 4) return "a panel state outside 0 to 4";
  if (p.GetNumber() == 0 && p.GetColor() != PanelColor::White) return "an empty cell that is not white";
  return "";
}
}  // namespace

std::string BoardFault(BoardAccess& board) {
  const int cc = board.CurCol(), cr = board.CurRow();
  int targets = 0, empty_around = 0;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      const CPanel& p = board.Panel(c, r);
      if (const std::string fault = PanelFault(p); !fault.empty()) return fault + At(c, r);
      // The cursor's own cell and the diagonals count too; with the cursor at 0,0 these are the
      // four cells from 0,0 to 1,1.
      const bool around = std::abs(c - cc) <= 1 && std::abs(r - cr) <= 1;
      empty_around += around && p.GetNumber() == 0;
      if (p.GetState() != PanelState::Target) continue;
      ++targets;
      if (p.GetNumber() != 0) return "a target on a filled cell" + At(c, r);
      if (!around) return "a target away from the cursor" + At(c, r);
    }
  }
  if (board.Time() < 0) return "negative time";
  if (!KnownBoardState(board.State()))
    return "an unknown board state " + std::to_string(static_cast<int>(board.State()));
  // The two counts are compared only while the board waits.
  if (board.State() != BoardState::Waiting) return "";
  // Each target counted has passed as empty and around the cursor, so equal counts mean the very
  // same cells; 2 targets against 3 empty cells means one went unmarked.
  if (targets != empty_around) return "a waiting board with an empty cell around the cursor that is no target";
  if (targets == 0) return "a waiting board with nowhere to place";
  return "";
}
