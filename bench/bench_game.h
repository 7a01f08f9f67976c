// Frames of a game for the benchmarks, on the tests' scene of play: one frame
// as the window's tick runs it, and the frames of a chain recorded so that a
// benchmark can play one again and again.
#pragma once

#include <cstdint>
#include <vector>

#include "support/scene.h"

// One frame of a game as the window's tick runs it, without the refresh.
void PlayFrame(CBoard& board);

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
ChainFrames RecordChain(Scene& game, int c, int r, int max_frames = 200);
