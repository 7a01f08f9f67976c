// The puzzle mode: black obstacle panels and the stage clear.
#include "board/board.h"

#include <algorithm>
#include <cmath>

#include "board/clamp.h"
#include "board/number_text.h"
#include "platform/random.h"

namespace {
int DrawCell(Random& random) { return static_cast<int>(std::floor(random.Next() * 6.0f)); }

bool Usable(const CPanel& panel) {
  return panel.GetState() != PanelState::Target && panel.GetColor() != PanelColor::Black;
}
}  // namespace

void CBoard::PlaceBlocks() {
  const int count = (Level - 1) / 8 + 2;
  for (int placed = 0; placed < count; ++placed) {
    // From level 209 on the board can run out of cells to take; stop there
    // instead of drawing for ever.
    const bool any_usable = std::any_of(Panels.begin(), Panels.end(), [](const auto& column) {
      return std::any_of(column.begin(), column.end(), Usable);
    });
    if (!any_usable) break;
    int c = 0, w = 0;
    do {
      c = DrawCell(random_);
      w = DrawCell(random_);
    } while (!Usable(PanelAt(c, w)));
    // The product is in single precision, as the strengths were tuned with it.
    const float spread = static_cast<float>(Level / 4);
    const int v = std::max(1, 5 - static_cast<int>(std::floor(random_.Next() * spread)));
    PanelAt(c, w).Place(PanelColor::Black, static_cast<std::int16_t>(v));
  }
  State = BoardState::Placing;
}

void CBoard::ClearStageIfDone() {
  if (State != BoardState::Waiting || FindColor(PanelColor::Black) != 0) return;
  AddClamped(Score, ShownTime(Time));
  AddClamped(Level, 1);
  AddClamped(Time, (Level + Level / 8) * 25);
  PlaceBlocks();
}
