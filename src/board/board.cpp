// The board's state machine: a game from its opening to its dismissal.
#include "board/board.h"

#include <cassert>
#include <cmath>

#include "board/clamp.h"
#include "platform/random.h"

namespace {
constexpr std::int16_t kStartTime = 1000;  // frames of waiting

// A number to place, 1 to 5.
std::int16_t DrawNumber(Random& random) {
  // Next() must stay below 1: 0 gives 1, 0.5 gives floor(2.5) + 1 = 3, 0.99 gives 5, but 1.0 would
  // give 6.
  const auto n = static_cast<std::int16_t>(std::floor(random.Next() * 5.0f) + 1.0f);
  assert(n >= 1 && n <= 5);
  return n;
}
}  // namespace

CBoard::CBoard(Random& random) : random_(random) {
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      PanelAt(c, r).Move(static_cast<std::int16_t>(kBoardLeft + kPanelSize * c),
                         static_cast<std::int16_t>(kBoardTop + kPanelSize * r));
    }
  }
}

// The three draws come in the order the player will place them, so a given seed always yields the
// same sequence. HiScore is left alone, as it outlives the single game.
void CBoard::Start(GameMode md) {
  for (auto& column : Panels) {
    for (CPanel& panel : column) panel.Init();
  }
  Current = DrawNumber(random_);
  NextNum[0] = DrawNumber(random_);
  NextNum[1] = DrawNumber(random_);
  Level = 1;
  Time = kStartTime;
  Score = 0;
  Remain = kOpeningRows;
  Chain = 0;
  MergedTotal = 0;
  State = BoardState::Opening;
  Mode = md;
  Playing = true;
  // A click taken in the frame the last game ran out of time was never
  // placed; it must not land on the new board.
  Clicked = false;
}

void CBoard::MouseDown(std::int16_t x, std::int16_t y) {
  if (State == BoardState::Waiting) {
    // The bounds are tested before the division, which rounds toward zero: a press just left of or
    // above the board would otherwise count as column or row 0.
    if (x < kBoardLeft || x >= kBoardRight || y < kBoardTop || y >= kBoardBottom) return;
    const auto column = static_cast<std::int16_t>((x - kBoardLeft) / kPanelSize);
    const auto row = static_cast<std::int16_t>((y - kBoardTop) / kPanelSize);
    if (PanelAt(column, row).GetState() != PanelState::Target) return;
    // Only recorded here; StepWaiting places it. A second press on a target before that replaces
    // the first.
    Clicked = true;
    ClickCol = column;
    ClickRow = row;
  } else if (State == BoardState::Over) {
    // A press while the wipe still runs is ignored.
    if (Remain == kWipeDone) Playing = false;
  }
}

bool CBoard::FindState(PanelState st) const {
  for (const auto& column : Panels) {
    for (const CPanel& panel : column) {
      if (panel.GetState() == st) return true;
    }
  }
  return false;
}

std::int16_t CBoard::FindColor(PanelColor col) const {
  for (const auto& column : Panels) {
    for (const CPanel& panel : column) {
      if (panel.GetColor() == col) return 1;
    }
  }
  return 0;
}

// Looks at the 3 x 3 cells centred on the cursor and marks the empty ones, number 0. With the
// cursor at (2, 2) that is columns and rows 1 to 3; in a corner only four cells lie on the board.
std::int16_t CBoard::MarkTargets() {
  std::int16_t count = 0;
  for (int i = CurCol - 1; i <= CurCol + 1; ++i) {
    for (int j = CurRow - 1; j <= CurRow + 1; ++j) {
      if (!OnBoard(i, j) || PanelAt(i, j).GetNumber() != 0) continue;
      PanelAt(i, j).ChangeState(PanelState::Target);
      ++count;
    }
  }
  return count;
}

void CBoard::GameOver() {
  for (auto& column : Panels) {
    for (CPanel& panel : column) {
      if (panel.GetNumber() > 0) {
        panel.Remove();
      } else if (panel.GetState() == PanelState::Target) {
        panel.ChangeState(PanelState::Still);  // draws over its mark
      }
    }
  }
  Remain = kWipeRunning;
  State = BoardState::Over;
  std::int32_t& best = HiScore[static_cast<std::size_t>(Mode)];
  if (best < Score) best = Score;
}

void CBoard::UpdatePanels(BoardState board_state) {
  for (auto& column : Panels) {
    for (CPanel& panel : column) {
      // While panels vanish, everything else holds still: the counted-up
      // panels keep their flash for after the wipe.
      if (board_state == BoardState::Vanishing && panel.GetState() != PanelState::Vanish) continue;
      panel.Update();
    }
  }
}

// Fills one row each time no panel is appearing any more. Remain going from 6 to 5 fills row 0,
// and from 1 to 0 fills row 5; the call after that last flash opens play.
void CBoard::StepOpening() {
  if (FindState(PanelState::Appear)) return;
  if (Remain == 0) {
    CurCol = 2;
    CurRow = 2;
    State = BoardState::Waiting;
    MarkTargets();
    if (Mode == GameMode::Puzzle) PlaceBlocks();
    return;
  }
  --Remain;
  const int row = kOpeningRows - 1 - Remain;
  for (int c = 0; c < kBoardCells; ++c) PanelAt(c, row).Place(PanelColor::White, 0);
}

void CBoard::PlaceClick() {
  PanelAt(ClickCol, ClickRow).Place(PanelColor::White, Current);
  Current = NextNum[0];
  NextNum[0] = NextNum[1];
  NextNum[1] = DrawNumber(random_);
  // The old marks lie around the old cursor, so they are cleared before CurCol and CurRow move to
  // the placed panel.
  for (int i = CurCol - 1; i <= CurCol + 1; ++i) {
    for (int j = CurRow - 1; j <= CurRow + 1; ++j) {
      if (OnBoard(i, j) && PanelAt(i, j).GetState() == PanelState::Target) {
        PanelAt(i, j).ChangeState(PanelState::Still);
      }
    }
  }
  CurCol = ClickCol;
  CurRow = ClickRow;
  State = BoardState::Placing;
  Clicked = false;
}

// The time is counted before the click is looked at, so a click pending in the last frame is not
// placed.
void CBoard::StepWaiting() {
  --Time;
  if (Time == 0) {
    GameOver();
    return;
  }
  if (Clicked) PlaceClick();
}

// Panels advance first, so each case below judges their states as of this frame; the state a case
// sets takes effect on the panels in the next frame.
void CBoard::Update() {
  UpdatePanels(State);
  switch (State) {
    case BoardState::Opening:
      StepOpening();
      break;
    case BoardState::Waiting:
      StepWaiting();
      // The frame in which the time runs out ends with the game over.
      if (State == BoardState::Over) return;
      break;
    case BoardState::Placing:
      if (!FindState(PanelState::Appear)) Judge();
      break;
    case BoardState::Vanishing:
      if (!FindState(PanelState::Vanish)) {
        // Counted-up panels still have their flash to show, and Adding waits for it before judging
        // again.
        if (AddCount > 0) {
          State = BoardState::Adding;
        } else {
          State = BoardState::Waiting;
          MarkTargets();  // the chain goes on with the next placement
        }
      }
      break;
    case BoardState::Adding:
      if (!FindState(PanelState::Change)) Judge();
      break;
    case BoardState::Over:
      if (!FindState(PanelState::Vanish)) Remain = kWipeDone;
      break;
  }
  if (Mode == GameMode::Puzzle) ClearStageIfDone();
}
