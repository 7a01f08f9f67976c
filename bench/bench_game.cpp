// Frames of a game for the benchmarks, on the tests' scene of play.
#include "bench_game.h"

#include <benchmark/benchmark.h>

void PlayFrame(CBoard& board, DrawState& drawn) {
  board.Update();
  board.Paint(drawn);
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
    const FrameBefore before{board, game.frm.Drawn()};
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

ChainFrames RecordThreeStepChain(Scene& game) {
  if (!game.StartAndOpen(GameMode::Endless)) return {};
  game.Layout({"45....", "3.....", "21....", "......", "......", "......"}, 3, 3);
  game.board.Current() = 1;
  return RecordChain(game, 2, 2);
}

namespace {
// How many copies of the recorded frames are played between two refills, so
// that pausing the clock for a refill is rare.
constexpr std::size_t kCopiesPerRefill = 64;
}  // namespace

void PlayRecorded(benchmark::State& state, const std::vector<FrameBefore>& recorded,
                  const std::function<void()>& after_frame) {
  std::vector<FrameBefore> boards;
  boards.reserve(recorded.size() * kCopiesPerRefill);
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == boards.size()) {
      state.PauseTiming();
      boards.clear();
      for (std::size_t copy = 0; copy < kCopiesPerRefill; ++copy) {
        for (const FrameBefore& b : recorded) boards.push_back(b);
      }
      next = 0;
      state.ResumeTiming();
    }
    FrameBefore& frame = boards[next++];
    PlayFrame(frame.board, frame.drawn);
    if (after_frame) after_frame();
  }
}
