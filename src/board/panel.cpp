// One cell of the board: its state countdowns and how it draws itself.
#include "board/panel.h"

#include <array>
#include <cassert>

#include "board/draw_state.h"
#include "platform/surface.h"

namespace {
// Frames each state's effect lasts, indexed by state.
constexpr std::array<std::int16_t, 5> kCountdownOnEntry = {
    1,  // Still: drawn for two more frames, then clean
    0,  // Target: stays until the board changes it
    1,  // Appear: one frame of white flash
    4,  // Vanish: four frames of wipe, then empty
    1,  // Change: one frame of white flash
};
}  // namespace

void CPanel::ChangeState(PanelState st) {
  const auto index = static_cast<std::int16_t>(st);
  if (index < 0 || index >= static_cast<std::int16_t>(kCountdownOnEntry.size())) return;
  Countdown = kCountdownOnEntry[static_cast<std::size_t>(index)];
  State = st;
  Dirty = true;
}

void CPanel::Add(std::int16_t num) {
  // Widened, so that a black panel counted up by a long chain cannot wrap.
  const int sum = Number + num;
  if (Color == PanelColor::White) {
    Number = static_cast<std::int16_t>((sum - 1) % 5 + 1);
  } else if (Color == PanelColor::Black && sum > 5) {
    Number = 0;  // broken: an empty white cell
    Color = PanelColor::White;
  }
  ChangeState(PanelState::Change);
}

void CPanel::Init() {
  Color = PanelColor::White;
  Number = 0;
  State = PanelState::Still;
  Countdown = 0;
  Dirty = false;
}

void CPanel::Move(std::int16_t mx, std::int16_t my) {
  X = mx;
  Y = my;
}

void CPanel::Place(PanelColor col, std::int16_t num) {
  assert((col == PanelColor::White || col == PanelColor::Black) && num >= 0 && num <= 5);
  Color = col;
  Number = num;
  ChangeState(PanelState::Appear);
}

void CPanel::Remove() { ChangeState(PanelState::Vanish); }

void CPanel::Update() {
  if (Countdown > 0) {
    --Countdown;
    if (Countdown == 0 && State == PanelState::Vanish) {
      // The wipe has covered the cell: it is empty now, and rests next frame.
      Number = 0;
      Color = PanelColor::White;
    }
    return;
  }
  if (State == PanelState::Target) return;
  if (State == PanelState::Still) {
    Dirty = false;
  } else {
    ChangeState(PanelState::Still);
  }
}

void CPanel::PaintFace(Surface& game, const Surface& sheet) const {
  assert(Number >= 0 && Number <= 5 && (Color == PanelColor::White || Color == PanelColor::Black));
  BitBlt(game, X, Y, kPanelSize, kPanelSize, sheet, kPanelSize * Number, kPanelSize * static_cast<int>(Color));
}

bool CPanel::PaintDirty(Surface& game, const Surface& sheet, CellShown& shown) const {
  const Face face{Color, Number};
  // A target stays dirty while it waits and would draw the same mark on
  // every frame: once drawn, it is left as it is until the cell changes.
  if (State == PanelState::Target && shown.marked == face) return false;
  shown.marked.reset();
  switch (State) {
    case PanelState::Target: {
      PaintFace(game, sheet);
      constexpr int near = kTargetMarkInset, far = kPanelSize - 1 - kTargetMarkInset;
      game.Box(X + near, Y + near, X + far, Y + far, kPalette.target_mark);
      shown.marked = face;
      break;
    }
    case PanelState::Still:
      PaintFace(game, sheet);
      break;
    case PanelState::Vanish:
      // The empty face's left part spreads from the middle outwards.
      PaintFace(game, sheet);
      BitBlt(game, X + 8 * Countdown, Y, kPanelSize - 16 * Countdown, kPanelSize, sheet, 0, 0);
      break;
    default:
      if (Countdown == 0) {
        PaintFace(game, sheet);
      } else {
        game.FillBox(X, Y, X + kPanelSize - 1, Y + kPanelSize - 1, kPalette.flash);
      }
      break;
  }
  return true;
}
