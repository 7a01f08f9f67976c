// A whole game on in-memory surfaces for the benchmarks.
#include "bench_game.h"

#include <benchmark/benchmark.h>

#include "support/layout.h"

void PlayFrame(CBoard& board) {
  board.Update();
  board.Paint();
  benchmark::DoNotOptimize(board.CheckGame());
}

BenchGame::BenchGame() : frm(host, random, OpenedGameFont()), board((frm.Load(), frm.Board())) {}

bool BenchGame::StartAndOpen(std::int16_t mode) {
  frm.Board().Start(mode);
  frm.InGame = 1;
  for (int frame = 0; frame < 40 && board.State() != BoardState::Waiting; ++frame) frm.Timer();
  return board.State() == BoardState::Waiting;
}

void BenchGame::Layout(const std::array<std::string, 6>& rows, int cur_col, int cur_row) {
  LayOut(board, rows, cur_col, cur_row);
}

void BenchGame::ClickCell(int c, int r) {
  frm.MouseDown(1, 0, static_cast<float>(kBoardLeft + kPanelSize * c + kPanelSize / 2),
                static_cast<float>(kBoardTop + kPanelSize * r + kPanelSize / 2));
}

namespace {
// A judgement that merges sends the board from placing or adding to vanishing.
bool JudgedWithMerge(std::int16_t before, std::int16_t after) {
  return (before == BoardState::Placing || before == BoardState::Adding) && after == BoardState::Vanishing;
}
}  // namespace

ChainFrames RecordChain(BenchGame& game, int c, int r, int max_frames) {
  ChainFrames frames;
  game.ClickCell(c, r);
  CBoard& board = game.frm.Board();
  for (int frame = 0; frame < max_frames; ++frame) {
    const CBoard before = board;
    const std::int16_t state_before = game.board.State();
    game.frm.Timer();
    const std::int16_t state_after = game.board.State();
    frames.every.push_back(before);
    if (JudgedWithMerge(state_before, state_after)) frames.judging.push_back(before);
    if (game.board.Chain() > frames.longest_chain) frames.longest_chain = game.board.Chain();
    if (state_before != BoardState::Waiting && state_after == BoardState::Waiting) break;
  }
  return frames;
}
