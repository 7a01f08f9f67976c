// A plan of presses that clears the puzzle mode's first stage, worked out
// headless from the board's seed: the real window, given the same seed,
// draws the same numbers and black panels, so the same presses clear it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/scene.h"

struct Cell {
  int col, row;
  bool operator==(const Cell&) const = default;
};

// The program as a player meets it, on in-memory surfaces: loaded, seeded
// like `ROKUMASU_SEED` seeds it, `mode` ("ぱずるモード" unless told) chosen on
// the title, and every press followed by frames until the board waits again.
class ReplayedGame {
 public:
  explicit ReplayedGame(std::uint32_t seed, GameMode mode = GameMode::Puzzle);
  // Presses the middle of `cell` and runs frames until the board waits for
  // the next press or the game is over. Does nothing once Stuck.
  void Press(Cell cell);
  // Why the board stopped short of waiting for a press, or of the game's
  // end, after the start or a press: a slip in the rules. Empty while the
  // game runs as it should.
  const std::string& Stuck() const { return stuck_; }
  BoardAccess& Board() { return board_; }
  const Surface& Picture() const { return frm_.PicGame; }
  bool Over() { return board_.State() == BoardState::Over; }
  std::vector<Cell> Targets();
  std::vector<Cell> BlackPanels();

 private:
  void RunUntilWaiting();
  // The cells, column by column, whose panel `holds`.
  std::vector<Cell> CellsWhere(bool (*holds)(const CPanel&));
  Scene scene_;
  FrmGame& frm_ = scene_.frm;
  BoardAccess& board_ = scene_.board;
  std::string stuck_;
};

// The presses from the opening to the first stage clear (level 2), found by
// looking two presses ahead; none when the search finds no way within
// `max_presses`, or when a replayed board got stuck, which `stuck` then says.
std::optional<std::vector<Cell>> PlanFirstStageClear(std::uint32_t seed, int max_presses, std::string& stuck);
