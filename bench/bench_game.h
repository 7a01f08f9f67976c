// Frames of a game for the benchmarks, on the tests' scene of play: one frame
// as the window's tick runs it, and the frames of a chain recorded so that a
// benchmark can play one again and again.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support/scene.h"

// One frame of a game as the window's tick runs it, without the refresh.
void PlayFrame(CBoard& board, DrawState& drawn);

// A frame as things stood just before it: the board, and what the window's
// picture showed.
struct FrameBefore {
  CBoard board;
  DrawState drawn;
};

// The frames of one chain: every frame from the placement until the board
// waits again, and among them the frames whose judgement merges panels.
struct ChainFrames {
  std::vector<FrameBefore> every;
  std::vector<FrameBefore> judging;
  std::int16_t longest_chain = 0;
};

// Places the current number at (c, r), which must be a target, and records
// the frames until the board waits again (at most `max_frames`).
ChainFrames RecordChain(Scene& game, int c, int r, int max_frames = 200);

// A placement that sets off a chain of three merge steps in the endless
// mode: the 1 placed at (2, 2) merges with its left neighbour, which counts
// the 2 up to a 3 that merges with the 3 above it, which counts the 4 up to a
// 5 that merges with the 5 beside it.
ChainFrames RecordThreeStepChain(Scene& game);

// Plays the recorded frames in turn, each on a fresh copy of the board and of
// the draw state as they stood before that frame (the copies made with the
// clock stopped), then calls `after_frame` when there is one.
void PlayRecorded(benchmark::State& state, const std::vector<FrameBefore>& recorded,
                  const std::function<void()>& after_frame = {});
