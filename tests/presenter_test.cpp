// Putting the changed blocks of the picture on the window's pixels: exactly
// those blocks, in the right place, in the window's own pixel format.
#include "platform/sdl/presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using WindowPixels = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr Color kUntouched = 0x123456;

WindowPixels MakeWindow(int w, int h, Uint32 format) {
  WindowPixels window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
  SDL_FillRect(window.get(), nullptr, TargetPixel(window.get(), kUntouched));
  return window;
}

// The window's pixel at (x, y) as 0x00RRGGBB, whatever its format (SDL's
// own reading of a pixel gets 10-bit channels wrong; a conversion does not).
Color WindowPixel(SDL_Surface* window, int x, int y) {
  const auto* row = static_cast<const Uint8*>(window->pixels) + y * window->pitch;
  Uint32 out = 0;
  SDL_ConvertPixels(1, 1, window->format->format, row + x * 4, 4, SDL_PIXELFORMAT_XRGB8888, &out, 4);
  return out & 0xFFFFFFu;
}

// A picture whose every pixel differs from its neighbours.
Surface Picture(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.MutableRow(y)[x] = static_cast<Color>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF));
  }
  return s;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Each picture pixel is a square of at.scale window pixels; a square the
// window's edge cuts is left out whole.
TEST(Presenter, CopiesExactlyTheChangedBlocksWhereThePictureLiesEachPixelASquare) {
  const Surface picture = Picture(40, 30);
  struct Case {
    const char* what;
    std::vector<Rect> changed;
    Placement at;
    int window_w = 44, window_h = 33;
  } cases[] = {
      {"one row", {{0, 7, 40, 8}}, {0, 0, 1}},
      {"one column", {{13, 0, 14, 30}}, {0, 0, 1}},
      {"one pixel", {{39, 29, 40, 30}}, {0, 0, 1}},
      {"two blocks", {{0, 0, 3, 3}, {20, 10, 30, 12}}, {0, 0, 1}},
      {"the picture in the middle of a larger window", {{0, 0, 40, 30}}, {5, 4, 1}},
      {"a block partly outside a smaller window", {{30, 20, 40, 30}}, {-4, -3, 1}},
      {"doubled", {{0, 7, 40, 8}, {39, 0, 40, 30}}, {0, 0, 2}, 80, 60},
      {"tripled in the middle of a larger window", {{0, 0, 40, 30}}, {2, 1, 3}, 125, 92},
      {"doubled, partly outside a smaller window", {{30, 20, 40, 30}}, {-5, -3, 2}, 76, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowPixels window = MakeWindow(c.window_w, c.window_h, SDL_PIXELFORMAT_XRGB8888);
    const std::vector<SDL_Rect> sent = CopyToTarget(window.get(), picture, c.changed, c.at);
    const int k = c.at.scale;
    for (int y = 0; y < window->h; ++y) {
      for (int x = 0; x < window->w; ++x) {
        const int px = FloorDiv(x - c.at.x, k), py = FloorDiv(y - c.at.y, k);
        const int square_x = c.at.x + px * k, square_y = c.at.y + py * k;
        const bool whole = square_x >= 0 && square_y >= 0 && square_x + k <= window->w && square_y + k <= window->h;
        bool changed = false;
        for (const Rect& r : c.changed) changed |= whole && px >= r.x0 && px < r.x1 && py >= r.y0 && py < r.y1;
        const Color want = changed ? picture.Pixel(px, py) : kUntouched;
        ASSERT_EQ(WindowPixel(window.get(), x, y), want) << "(" << x << "," << y << ")";
        bool updated = false;
        for (const SDL_Rect& s : sent) updated |= x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
        ASSERT_EQ(updated, changed) << "the window is told to update (" << x << "," << y << ") " << updated;
      }
    }
  }
}

TEST(Presenter, ConvertsToTheWindowsFormatAtEveryScale) {
  const Surface picture = Picture(16, 16);
  for (const Uint32 format : {SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB2101010}) {
    for (const int k : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << SDL_GetPixelFormatName(format) << " at scale " << k);
      WindowPixels window = MakeWindow(16 * k, 16 * k, format);
      const std::vector<Rect> changed{{2, 3, 16, 4}};
      CopyToTarget(window.get(), picture, changed, Placement{0, 0, k});
      for (int x = 2 * k; x < 16 * k; ++x) {
        for (int y = 3 * k; y < 4 * k; ++y) ASSERT_EQ(WindowPixel(window.get(), x, y), picture.Pixel(x / k, 3)) << x;
      }
      EXPECT_EQ(WindowPixel(window.get(), 2 * k - 1, 3 * k), kUntouched);
      EXPECT_EQ(WindowPixel(window.get(), 5 * k, 4 * k), kUntouched);
    }
  }
}

}  // namespace
