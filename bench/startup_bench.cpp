// What start-up costs before the window is shown: opening the face, the
// window's Load (surfaces, panel sheet, board), and the first title frame,
// which renders every glyph of the title for the first time.
//
// The game reads a fontconfig configuration of its own each time it opens
// the face and drops it once the face is open, so every face opened here
// pays for that read, as the program's one opening does (most of what
// opening costs). scripts/measure times the whole program.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench_game.h"
#include "window/game_face.h"

namespace {

std::unique_ptr<Font> OpenFreshFont(benchmark::State& state) {
  Result<std::unique_ptr<Font>> font = OpenGameFont();
  if (!font) {
    state.SkipWithError(("no font: " + font.Why()).c_str());
    return nullptr;
  }
  return std::move(*font);
}

// Finding the face through fontconfig and opening it with FreeType.
void BM_FontOpen(benchmark::State& state) {
  OpenedGameFont();  // the face's file is in the page cache by now
  for (auto _ : state) {
    std::unique_ptr<Font> font = OpenFreshFont(state);
    if (!font) return;
    state.PauseTiming();
    font.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FontOpen)->Unit(benchmark::kMillisecond);

// The window's Load with the face already open: surfaces, sheet and board.
void BM_Load(benchmark::State& state) {
  HeadlessHost host;
  EngineRandom random;
  Font& font = OpenedGameFont();
  std::optional<FrmGame> frm;
  for (auto _ : state) {
    frm.emplace(host, random, font);
    frm->Load();
    state.PauseTiming();
    frm.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The program's start-up less its desktop: the face, then the window's Load.
void BM_StartUp(benchmark::State& state) {
  HeadlessHost host;
  EngineRandom random;
  OpenedGameFont();
  std::optional<FrmGame> frm;
  for (auto _ : state) {
    std::unique_ptr<Font> font = OpenFreshFont(state);
    if (!font) return;
    frm.emplace(host, random, *font);
    frm->Load();
    state.PauseTiming();
    frm.reset();
    font.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// The first title tick, on a freshly opened face that has rendered nothing.
void BM_FirstTitleFrame(benchmark::State& state) {
  HeadlessHost host;
  EngineRandom random;
  OpenedGameFont();
  std::optional<FrmGame> frm;
  for (auto _ : state) {
    state.PauseTiming();
    frm.reset();
    std::unique_ptr<Font> font = OpenFreshFont(state);
    if (!font) return;
    frm.emplace(host, random, *font);
    frm->Load();
    state.ResumeTiming();
    frm->Timer();
    state.PauseTiming();
    frm.reset();
    font.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstTitleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
