// One game: the 36 panels, the numbers to come, score, time, level, the best
// scores of both modes, and the state machine that turns each frame into one
// step of play. CBoard's members are defined by concern: the state machine
// in board.cpp, the merge rules (AddAround, Judge, CreditMerge) in
// rules.cpp, the puzzle mode (PlaceBlocks, ClearStageIfDone) in puzzle.cpp,
// and the drawing (Paint and the Paint* steps, HiScoreString, ScoreString)
// in display.cpp.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "board/panel.h"
#include "board/screen_layout.h"

struct DrawState;
struct GameShown;
class Random;

// The board's state, a 16-bit field; there is no state 5.
enum class BoardState : std::int16_t {
  Opening = 0,    // rows fill in from the top
  Waiting = 1,    // the time runs; a click is placed
  Placing = 2,    // waits for the appear flash, then judges
  Vanishing = 3,  // only vanishing panels move
  Adding = 4,     // waits for the count-up flash, then judges
  Over = 6,       // the game-over wipe; then a click dismisses
};

// The mode of a game, a 16-bit field; also the title menu's item that starts
// it.
enum class GameMode : std::int16_t {
  Endless = 0,  // "HITASURA"
  Puzzle = 1,   // "PUZZLE"
};

// What Remain counts from in Opening, and holds in Over.
inline constexpr std::int16_t kOpeningRows = 6;
inline constexpr std::int16_t kWipeRunning = 1;
inline constexpr std::int16_t kWipeDone = 0;

// Whether (column, row) is a cell of the board.
constexpr bool OnBoard(int column, int row) {
  return column >= 0 && column < kBoardCells && row >= 0 && row < kBoardCells;
}

class CBoard {
 public:
  // Takes its numbers from `random`. Called once, at start-up.
  explicit CBoard(Random& random);

  // Called every frame after Paint: false once the player has dismissed the
  // ended game.
  bool CheckGame() const { return Playing; }
  // Called by the title screen every title frame: the best score of mode
  // `md`, right-aligned in 8 characters.
  std::string HiScoreString(GameMode md) const;
  // Called between frames for a press during a game: records a click on a
  // target, or dismisses an ended game; the next Update acts on it.
  void MouseDown(std::int16_t x, std::int16_t y);
  // Called every frame after Update: draws on the window's picture what
  // changed since `drawn` says it was last drawn.
  void Paint(DrawState& drawn) const;
  // Called between frames when the player picks a mode on the title screen.
  void Start(GameMode md);
  // Called every frame of a game: advances the panels, then the board.
  void Update();

 private:
  // Merge rules (rules.cpp).
  std::int16_t AddAround();
  void Judge();
  void CreditMerge();
  // Queries and steps of the state machine (board.cpp).
  std::int16_t FindColor(PanelColor col) const;
  bool FindState(PanelState st) const;
  std::int16_t MarkTargets();
  void GameOver();
  void UpdatePanels(BoardState board_state);
  void StepOpening();
  void StepWaiting();
  void PlaceClick();
  // Puzzle mode (puzzle.cpp).
  void PlaceBlocks();
  void ClearStageIfDone();
  // Display (display.cpp).
  void PaintHeadings(DrawState& drawn) const;
  // The cells drawn in a frame, bit kBoardCells × column + row.
  using Cells = std::bitset<kBoardCells * kBoardCells>;
  Cells PaintPanels(DrawState& drawn, GameShown& shown) const;
  void PaintGameOver(DrawState& drawn, GameShown& shown, const Cells& repainted) const;
  void PaintPreviews(DrawState& drawn, GameShown& shown) const;
  void PaintValues(DrawState& drawn, GameShown& shown) const;
  std::string ScoreString() const;

  CPanel& PanelAt(int column, int row) { return Panels[column][row]; }

  std::array<std::array<CPanel, kBoardCells>, kBoardCells> Panels{};  // [column][row]
  std::int32_t Score = 0;
  std::array<std::int32_t, 2> HiScore{};
  std::int16_t Chain = 0;
  std::int16_t Time = 0;
  std::int16_t Level = 0;
  GameMode Mode = GameMode::Endless;
  BoardState State = BoardState::Opening;
  // Counts down a stretch of the game: in Opening the rows still to be
  // filled; in Over kWipeRunning while the game-over wipe runs, kWipeDone once
  // it has ended and a press may dismiss the game.
  std::int16_t Remain = 0;
  std::int16_t AddCount = 0;
  std::int16_t MergeCount = 0;
  std::int16_t MergedTotal = 0;
  std::int16_t Current = 0;
  std::array<std::int16_t, 2> NextNum{};
  std::int16_t CurCol = 0;  // the column and row of the panel placed last: the cursor
  std::int16_t CurRow = 0;
  bool Clicked = false;
  bool Playing = false;
  std::int16_t ClickCol = 0;  // the column and row of the click to place
  std::int16_t ClickRow = 0;

  Random& random_;

  // Tests and tools set up scenes of play and read the board through this.
  friend struct BoardAccess;
};
