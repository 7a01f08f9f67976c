// One cell of the board: its face, its animation state with a countdown of
// frames, and whether it still has to be drawn.
#pragma once

#include <cstdint>

#include "board/face.h"
#include "board/screen_layout.h"

struct CellShown;

// A panel's animation state, a 16-bit field of the cell.
enum class PanelState : std::int16_t {
  Still = 0,   // at rest
  Target = 1,  // an empty cell the player may click
  Appear = 2,  // just placed: one frame of white flash
  Vanish = 3,  // being wiped, then empty
  Change = 4,  // just counted up or broken: white flash
};

class CPanel {
 public:
  // Called by the board's rules: counts the panel up by `num` and flashes it.
  void Add(std::int16_t num);
  // Enters state `st` with its countdown and marks the panel for drawing; a
  // value that is no state changes nothing.
  void ChangeState(PanelState st);
  PanelColor GetColor() const { return Color; }
  std::int16_t GetNumber() const { return Number; }
  PanelState GetState() const { return State; }
  // Called at the start of every game: an empty white panel at rest, clean.
  void Init();
  // Called once, when the board is built.
  void Move(std::int16_t mx, std::int16_t my);
  // Called after every update of a frame, for the panels the board's state
  // admits: draws the cell on `game` from the face sheet while it is dirty,
  // noting in `shown` what the cell shows. Returns whether it drew.
  bool Paint(Surface& game, const Surface& sheet, CellShown& shown) const {
    return Dirty && PaintDirty(game, sheet, shown);
  }
  // Puts a panel of colour `col` and number `num` on the cell; it appears.
  void Place(PanelColor col, std::int16_t num);
  // Starts the vanish wipe; the face stays readable until it has run out.
  void Remove();
  // Called once per frame, before anything is drawn: one step of the effect.
  void Update();

  bool IsDirty() const { return Dirty; }
  std::int16_t GetCountdown() const { return Countdown; }

 private:
  // Most panels of a frame are clean: the call is spared for them.
  bool PaintDirty(Surface& game, const Surface& sheet, CellShown& shown) const;
  void PaintFace(Surface& game, const Surface& sheet) const;

  std::int16_t X = 0;
  std::int16_t Y = 0;
  PanelColor Color = PanelColor::White;
  std::int16_t Number = 0;  // 0 an empty cell, else the face 1 to 5
  PanelState State = PanelState::Still;
  std::int16_t Countdown = 0;
  bool Dirty = false;  // still has to be drawn
};
