// The least a page built as the game's is built can do: a 640 × 480 canvas presented once, filled in one colour,
// then only woken every 60 ms. scripts/measure-web builds it with the game's own emscripten options and runs it beside
// the game as the yardstick for size, start-up, CPU and memory.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, PresentOnce, (const unsigned char* rgba, int width, int height), {
  const canvas = document.getElementById("game");
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext("2d", {alpha: false}).putImageData(new ImageData(pixels, width, height), 0, 0);
});
// clang-format on

namespace {
constexpr int kWidth = 640, kHeight = 480;

void Wake(void*) { emscripten_set_timeout(&Wake, 60, nullptr); }
}  // namespace

int main() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 0x5F;
    rgba[i + 1] = 0xFF;
    rgba[i + 2] = 0x9F;
    rgba[i + 3] = 0xFF;
  }
  PresentOnce(rgba.data(), kWidth, kHeight);
  emscripten_set_timeout(&Wake, 60, nullptr);
  emscripten_exit_with_live_runtime();
}
