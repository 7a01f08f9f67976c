// A whole game on in-memory surfaces for the benchmarks: the window and its
// board with a scripted random source, boards laid out by hand, and frames
// recorded so that a benchmark can play one again and again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/text.h"
#include "platform/window_host.h"
#include "support/game_font.h"
#include "support/board_access.h"
#include "window/frm_game.h"


// One frame of a game as the window's tick runs it, without the refresh.
void PlayFrame(CBoard& board);

class BenchGame {
 public:
  BenchGame();  // the window after its start-up, on the title screen
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  // Starts a game in `mode` and runs its opening; false unless it ends waiting.
  bool StartAndOpen(std::int16_t mode);
  // Lays out the board from six rows of six characters: '.' empty, '1'-'5'
  // a white panel, 'a'-'e' a black one of that strength. Every panel rests,
  // and the targets are marked around (cur_col, cur_row).
  void Layout(const std::array<std::string, 6>& rows, int cur_col, int cur_row);
  // A press on the middle of cell (c, r).
  void ClickCell(int c, int r);

  HeadlessHost host;
  ScriptedRandom random;
  FrmGame frm;
  BoardAccess board;
};

// The frames of one chain, each as the board stood just before it: every
// frame from the placement until the board waits again, and among them the
// frames whose judgement merges panels.
struct ChainFrames {
  std::vector<CBoard> every;
  std::vector<CBoard> judging;
  std::int16_t longest_chain = 0;
};

// Places the current number at (c, r), which must be a target, and records
// the frames until the board waits again (at most `max_frames`).
ChainFrames RecordChain(BenchGame& game, int c, int r, int max_frames = 200);
