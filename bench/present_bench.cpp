// What putting the picture on the window's pixels costs at each whole scale: the parts a frame changed, and the whole.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "bench_game.h"
#include "platform/sdl/pixels/presenter.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The window's pixels for the picture at `scale`: the format of a usual
// 24-bit screen, or a depth-30 one's, which is converted on the way.
SurfacePtr WindowPixels(const Surface& picture, int scale, Uint32 format) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, picture.Width() * scale, picture.Height() * scale, 32, format),
                    &SDL_FreeSurface);
}

// What one waiting game frame writes: the time and the cells it repaints.
Damage WaitingFrameDamage(Scene& game) {
  game.frm.PicGame.TakeDamage();
  PlayFrame(game.frm.Board(), game.frm.Drawn());
  return game.frm.PicGame.TakeDamage();
}

void Present(benchmark::State& state, Uint32 format, bool whole) {
  Scene game;
  if (!game.StartAndOpen(GameMode::Endless)) {
    state.SkipWithError("the opening did not end waiting");
    return;
  }
  const Surface& picture = game.frm.PicGame;
  const Damage frame = WaitingFrameDamage(game);
  const Rect everything{0, 0, picture.Width(), picture.Height()};
  const std::span<const Rect> changed = whole ? std::span<const Rect>(&everything, 1) : frame.Rects();
  const int scale = static_cast<int>(state.range(0));
  const SurfacePtr target = WindowPixels(picture, scale, format);
  if (!target || changed.empty()) {
    state.SkipWithError(target ? "the frame changed nothing" : SDL_GetError());
    return;
  }
  const Placement at{0, 0, scale};
  std::int64_t pixels = 0;
  for (const Rect& r : changed) pixels += static_cast<std::int64_t>(r.x1 - r.x0) * (r.y1 - r.y0) * scale * scale;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CopyToTarget(target.get(), picture, changed, at));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * pixels * 4);
  state.counters["window_pixels"] = static_cast<double>(pixels);
}

void BM_PresentFrameChanges(benchmark::State& state) { Present(state, SDL_PIXELFORMAT_XRGB8888, false); }
void BM_PresentWholePicture(benchmark::State& state) { Present(state, SDL_PIXELFORMAT_XRGB8888, true); }
void BM_PresentFrameChangesDepth30(benchmark::State& state) { Present(state, SDL_PIXELFORMAT_ARGB2101010, false); }

BENCHMARK(BM_PresentFrameChanges)->DenseRange(1, 3)->ArgName("k");
BENCHMARK(BM_PresentWholePicture)->DenseRange(1, 3)->ArgName("k");
BENCHMARK(BM_PresentFrameChangesDepth30)->DenseRange(1, 3)->ArgName("k");

}  // namespace
