// Frames of a game for the benchmarks, on the tests' scene of play.
#include "bench_game.h"

#include <benchmark/benchmark.h>

void PlayFrame(CBoard& board) {
  board.Update();
  board.Paint();
  benchmark::DoNotOptimize(board.CheckGame());
}

namespace {
// A judgement that merges sends the board from placing or adding to vanishing.
bool JudgedWithMerge(BoardState before, BoardState after) {
  return (before == BoardState::Placing || before == BoardState::Adding) && after == BoardState::Vanishing;
}
}  // namespace

ChainFrames RecordChain(Scene& game, int c, int r, int max_frames) {
  ChainFrames frames;
  game.ClickCell(c, r);
  CBoard& board = game.frm.Board();
  for (int frame = 0; frame < max_frames; ++frame) {
    const CBoard before = board;
    const BoardState state_before = game.board.State();
    game.frm.Timer();
    const BoardState state_after = game.board.State();
    frames.every.push_back(before);
    if (JudgedWithMerge(state_before, state_after)) frames.judging.push_back(before);
    if (game.board.Chain() > frames.longest_chain) frames.longest_chain = game.board.Chain();
    if (state_before != BoardState::Waiting && state_after == BoardState::Waiting) break;
  }
  return frames;
}
