// What one 60 ms tick costs the game: a frame while the board waits, frames
// of a chain, and a title frame.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench_game.h"

namespace {

constexpr std::int16_t kPlentyOfTime = 1000;

// Between two ticks of the real game 60 ms go by in which other programs
// run, and the game's surfaces and glyphs are no longer in the caches.
// Writing a buffer larger than the last-level cache stands in for that.
class CacheFlusher {
 public:
  void Flush() {
    for (std::size_t i = 0; i < buffer_.size(); i += kLine) buffer_[i] = static_cast<char>(buffer_[i] + 1);
    benchmark::DoNotOptimize(buffer_.data());
  }

 private:
  static constexpr std::size_t kLine = 64;
  std::vector<char> buffer_ = std::vector<char>(std::size_t{64} << 20);
};

// Iterations of the cold benchmarks: each flush takes milliseconds.
constexpr int kColdIterations = 300;

// The board as it stands after the opening, the cursor in the middle with
// its eight targets marked: the most a waiting frame repaints.
void BM_GameFrameWaiting(benchmark::State& state) {
  Scene game;
  if (!game.StartAndOpen(GameMode::Endless)) {
    state.SkipWithError("the opening did not end waiting");
    return;
  }
  CBoard& board = game.frm.Board();
  for (auto _ : state) {
    // One store, so that the time never runs out however long this runs.
    game.board.Time() = kPlentyOfTime;
    PlayFrame(board, game.frm.Drawn());
  }
  if (game.board.State() != BoardState::Waiting) state.SkipWithError("the board stopped waiting");
}
BENCHMARK(BM_GameFrameWaiting);

// The same frame with cold caches, as the real loop mostly meets it.
void BM_GameFrameWaitingColdCache(benchmark::State& state) {
  Scene game;
  if (!game.StartAndOpen(GameMode::Endless)) {
    state.SkipWithError("the opening did not end waiting");
    return;
  }
  CBoard& board = game.frm.Board();
  CacheFlusher flusher;
  for (auto _ : state) {
    state.PauseTiming();
    game.board.Time() = kPlentyOfTime;
    flusher.Flush();
    state.ResumeTiming();
    PlayFrame(board, game.frm.Drawn());
  }
}
BENCHMARK(BM_GameFrameWaitingColdCache)->Iterations(kColdIterations);

// Only the frames in which a judgement merges panels, counts up their
// neighbours and credits score, level and time: the heaviest of a chain.
void BM_ChainJudgeFrame(benchmark::State& state) {
  Scene game;
  const ChainFrames chain = RecordThreeStepChain(game);
  if (chain.longest_chain != 3 || chain.judging.size() != 3) {
    state.SkipWithError("the laid-out board did not chain three times");
    return;
  }
  PlayRecorded(state, chain.judging);
}
BENCHMARK(BM_ChainJudgeFrame);

// Every frame of the chain, from the placement until the board waits again.
void BM_ChainStepFrame(benchmark::State& state) {
  Scene game;
  const ChainFrames chain = RecordThreeStepChain(game);
  if (chain.longest_chain != 3) {
    state.SkipWithError("the laid-out board did not chain three times");
    return;
  }
  state.SetLabel(std::to_string(chain.every.size()) + " frames");
  PlayRecorded(state, chain.every);
}
BENCHMARK(BM_ChainStepFrame);

// The pointer on the first menu item or, every other time, on the second:
// a title tick that follows it draws the whole screen and its nine texts.
void MovePointerToTheOtherItem(Scene& game) {
  const float y = game.frm.Hover == 0 ? 300.0f : 230.0f;
  game.frm.MouseMove(0, 0, 300.0f, y);
}

// A title tick after the pointer has moved to another item: the whole screen
// and its nine texts. The glyphs are already kept, as from the second title
// frame on.
void BM_TitleFrame(benchmark::State& state) {
  Scene game;
  game.frm.Timer();
  for (auto _ : state) {
    MovePointerToTheOtherItem(game);
    game.frm.Timer();
  }
  if (game.frm.Hover != 0 && game.frm.Hover != 1) state.SkipWithError("the pointer was on neither item");
}
BENCHMARK(BM_TitleFrame);

// The same title frame with cold caches.
void BM_TitleFrameColdCache(benchmark::State& state) {
  Scene game;
  game.frm.Timer();
  CacheFlusher flusher;
  for (auto _ : state) {
    state.PauseTiming();
    flusher.Flush();
    MovePointerToTheOtherItem(game);
    state.ResumeTiming();
    game.frm.Timer();
  }
}
BENCHMARK(BM_TitleFrameColdCache)->Iterations(kColdIterations);

}  // namespace
