// One cell of the board: its face, its animation state with a countdown of
// frames, and whether it still has to be drawn.
#pragma once

#include <cstdint>

class Surface;

namespace PanelState {
inline constexpr std::int16_t Still = 0;   // at rest
inline constexpr std::int16_t Target = 1;  // an empty cell the player may click
inline constexpr std::int16_t Appear = 2;  // just placed: one frame of white flash
inline constexpr std::int16_t Vanish = 3;  // being wiped, then empty
inline constexpr std::int16_t Change = 4;  // just counted up or broken: white flash
}  // namespace PanelState

namespace PanelColor {
inline constexpr std::int16_t White = 0;
inline constexpr std::int16_t Black = 1;  // a puzzle-mode obstacle
}  // namespace PanelColor

inline constexpr int kPanelSize = 64;

class CPanel {
 public:
  // Called by the board's rules: counts the panel up by `num` and flashes it.
  void Add(std::int16_t num);
  // Enters state `st` with its countdown and marks the panel for drawing; a
  // value that is no state changes nothing.
  void ChangeState(std::int16_t st);
  std::int16_t GetColor() const { return Color; }
  std::int16_t GetNumber() const { return Number; }
  std::int16_t GetState() const { return State; }
  // Called at the start of every game: an empty white panel at rest, clean.
  void Init();
  // Called once, when the board is built.
  void Move(std::int16_t mx, std::int16_t my);
  // Called after every update of a frame, for the panels the board's state
  // admits: draws the cell on `game` from the face sheet while it is dirty.
  void Paint(Surface& game, const Surface& sheet) const;
  // Puts a panel of that colour and number on the cell; it appears.
  void Place(std::int16_t col, std::int16_t num);
  // Starts the vanish wipe; the face stays readable until it has run out.
  void Remove();
  // Called once per frame, before anything is drawn: one step of the effect.
  void Update();

  bool IsDirty() const { return Dirty != 0; }
  std::int16_t GetCountdown() const { return Countdown; }

 private:
  void PaintFace(Surface& game, const Surface& sheet) const;

  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Color = PanelColor::White;
  std::int16_t Number = 0;
  std::int16_t State = PanelState::Still;
  std::int16_t Countdown = 0;
  std::int16_t Dirty = 0;
  // A target stays dirty while it waits and would draw the same mark on
  // every frame: once drawn, it is left as it is until the panel changes.
  mutable bool mark_shown_ = false;
};
