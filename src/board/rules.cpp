// The merge rules: which panels vanish, which count up, and what a merge step
// earns in the endless mode.
#include "board/board.h"

#include <algorithm>
#include <array>

#include "board/clamp.h"

namespace {
struct Offset {
  int dc, dr;
};
// A cell's neighbours, always looked at in this order: left, right, up, down.
constexpr std::array<Offset, 4> kNeighbours = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// In the endless mode a merge step buys f time per merged panel and chain
// step beyond the first, and f shrinks as the level rises.
std::int64_t TimeFactor(std::int16_t level) { return std::max(1, 10 - level / 5); }
}  // namespace

void CBoard::Judge() {
  MergeCount = 0;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      CPanel& panel = PanelAt(c, r);
      if (panel.GetNumber() == 0 || panel.GetColor() != PanelColor::White) continue;
      // States are not looked at: a panel removed earlier in this scan still
      // shows its number, so both panels of every pair go.
      for (const Offset& n : kNeighbours) {
        if (!OnBoard(c + n.dc, r + n.dr)) continue;
        const CPanel& other = PanelAt(c + n.dc, r + n.dr);
        if (other.GetNumber() == panel.GetNumber() && other.GetColor() == PanelColor::White) {
          ++MergeCount;
          panel.Remove();
          break;
        }
      }
    }
  }
  if (MergeCount > 0) {
    AddClamped(MergedTotal, MergeCount);
    State = BoardState::Vanishing;
    AddClamped(Chain, 1);
    AddCount = AddAround();
    if (Mode == GameMode::Endless) CreditMerge();
    return;
  }
  Chain = 0;
  State = BoardState::Waiting;
  if (MarkTargets() == 0) GameOver();  // no empty cell left around the cursor
}

void CBoard::CreditMerge() {
  AddClamped(MergedTotal, MergeCount);  // the endless mode counts every merged panel twice
  Level = static_cast<std::int16_t>(MergedTotal / 20 + 1);
  const std::int64_t chain = Chain;
  AddClamped(Score, MergeCount * 10 * chain * chain);
  AddClamped(Time, MergeCount * TimeFactor(Level) * (chain - 1) * (chain - 1));
}

std::int16_t CBoard::AddAround() {
  std::int16_t count = 0;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      CPanel& panel = PanelAt(c, r);
      if (panel.GetNumber() == 0 || panel.GetState() != PanelState::Still) continue;
      for (const Offset& n : kNeighbours) {
        if (!OnBoard(c + n.dc, r + n.dr) || PanelAt(c + n.dc, r + n.dr).GetState() != PanelState::Vanish) continue;
        ++count;
        // A white panel goes up by one, a black one by the chain so far.
        panel.Add(panel.GetColor() == PanelColor::White ? std::int16_t{1} : Chain);
        break;
      }
    }
  }
  return count;
}
