// What a whole tick costs, from the window's handler to the window's pixels:
// the tick, then the present of what it changed, copied into a window
// surface in memory as the desktop copies it to the real one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_game.h"
#include "platform/frame_loop.h"
#include "platform/sdl/pixels/presenter.h"

namespace {

using WindowPixels = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

WindowPixels MakeWindowPixels() {
  return WindowPixels(SDL_CreateRGBSurfaceWithFormat(0, kGameWidth, kGameHeight, 32, SDL_PIXELFORMAT_XRGB8888),
                      &SDL_FreeSurface);
}

// A desktop that presents into window pixels in memory once the handler
// has returned, as the frame loop does.
class PresentingHost : public HeadlessHost {
 public:
  bool Present(const Surface& picture, std::span<const Rect> changed, bool) override {
    benchmark::DoNotOptimize(CopyToTarget(pixels.get(), picture, changed, Placement{}));
    return true;
  }
  void PresentChanged(Surface& shown) { PresentChanges(*this, shown); }
  WindowPixels pixels = MakeWindowPixels();
};

struct PresentingGame {
  PresentingHost host;
  Scene scene{host};
  FrmGame& frm = scene.frm;
  BoardAccess& board = scene.board;

  void Tick() {
    frm.Timer();
    host.PresentChanged(frm.PicGame);
  }
};

// A title tick with the pointer still: the picture on screen is already the
// title's, so nothing is drawn or presented (the real loop does not even
// wake for it).
void BM_TickTitleStill(benchmark::State& state) {
  PresentingGame game;
  game.frm.MouseMove(0, 0, 300.0f, 230.0f);
  game.Tick();
  for (auto _ : state) game.Tick();
}
BENCHMARK(BM_TickTitleStill);

// A title tick after the pointer has moved to another item: the whole title
// drawn and presented.
void BM_TickTitleNewItem(benchmark::State& state) {
  PresentingGame game;
  game.Tick();
  for (auto _ : state) {
    game.frm.MouseMove(0, 0, 300.0f, game.frm.Hover == 0 ? 300.0f : 230.0f);
    game.Tick();
  }
}
BENCHMARK(BM_TickTitleNewItem);

// Ticks of a waiting game with its time running: the time shown changes
// every tenth tick.
void BM_TickWaiting(benchmark::State& state) {
  PresentingGame game;
  game.board.b.Start(GameMode::Endless);
  game.frm.InGame = WindowState::Game;
  for (int frame = 0; frame < 40 && game.board.State() != BoardState::Waiting; ++frame) game.Tick();
  if (game.board.State() != BoardState::Waiting) {
    state.SkipWithError("the opening did not end waiting");
    return;
  }
  for (auto _ : state) {
    if (game.board.Time() < 100) game.board.Time() = 1000;  // never runs out
    game.Tick();
  }
}
BENCHMARK(BM_TickWaiting);

// Every frame of a three-step chain, each played on a fresh copy of the board
// as it stood before it and presented.
void BM_TickChain(benchmark::State& state) {
  Scene scene;
  const ChainFrames chain = RecordThreeStepChain(scene);
  if (chain.longest_chain != 3) {
    state.SkipWithError("the laid-out board did not chain three times");
    return;
  }
  PresentingHost host;
  PlayRecorded(state, chain.every, [&] { host.PresentChanged(scene.frm.PicGame); });
  state.SetLabel(std::to_string(chain.every.size()) + " frames");
}
BENCHMARK(BM_TickChain);

}  // namespace
