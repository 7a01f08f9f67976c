// Putting the changed blocks of the picture on the window's pixels: exactly
// those blocks, in the right place, in the window's own pixel format.
#include "platform/sdl/pixels/presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/window_scale.h"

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

// Whether `window`, after `changed` of `picture` was copied to it placed `at`
// and the window was told to update `sent`, shows what it should: each
// changed picture pixel whose whole square of at.scale window pixels lies on
// the window as that square, every other window pixel as it was, and `sent`
// covering exactly the squares drawn.
::testing::AssertionResult ShowsTheChangedSquares(SDL_Surface* window, const Surface& picture,
                                                  const std::vector<Rect>& changed, const Placement& at,
                                                  const std::vector<SDL_Rect>& sent) {
  const int k = at.scale;
  for (int y = 0; y < window->h; ++y) {
    for (int x = 0; x < window->w; ++x) {
      const int px = FloorDiv(x - at.x, k), py = FloorDiv(y - at.y, k);
      const int square_x = at.x + px * k, square_y = at.y + py * k;
      const bool whole = square_x >= 0 && square_y >= 0 && square_x + k <= window->w && square_y + k <= window->h;
      bool drawn = false;
      for (const Rect& r : changed) drawn |= whole && px >= r.x0 && px < r.x1 && py >= r.y0 && py < r.y1;
      const Color want = drawn ? picture.Pixel(px, py) : kUntouched;
      if (const Color got = WindowPixel(window, x, y); got != want) {
        return ::testing::AssertionFailure() << "window pixel (" << x << "," << y << ") is " << std::hex << got
                                             << ", not " << want << std::dec << (drawn ? "" : " (left as it was)");
      }
      bool updated = false;
      for (const SDL_Rect& r : sent) updated |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      if (updated != drawn) {
        return ::testing::AssertionFailure()
               << "the window is " << (updated ? "" : "not ") << "told to update (" << x << "," << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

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
    EXPECT_TRUE(ShowsTheChangedSquares(window.get(), picture, c.changed, c.at, sent));
  }
}

// Every scale the desktop may choose, in the window's own format and in one
// it converts to, with the picture placed as the desktop places it: in the
// middle of a window of any size, so that a window smaller than the enlarged
// picture cuts squares at its edges. A cut square is left out whole.
TEST(Presenter, EnlargesAtEveryScaleAndLeavesOutEverySquareAWindowEdgeCuts) {
  constexpr int kW = 9, kH = 7;
  const Surface picture = Picture(kW, kH);
  const std::vector<Rect> whole{{0, 0, kW, kH}};
  const std::vector<Rect> scattered{{0, 0, 1, 1}, {kW - 1, kH - 1, kW, kH}, {0, 3, kW, 4}, {4, 0, 5, kH}};
  // How many window pixels the window has beyond the enlarged picture
  // across and down; negative where it is smaller.
  struct Window {
    const char* what;
    int extra_w, extra_h;
  };
  const auto windows = [](int k) {
    return std::vector<Window>{
        {"exactly the enlarged picture", 0, 0},
        {"larger, odd margins", 7, 5},
        {"a pixel short: the last square cut on the right and at the bottom", -1, -1},
        {"a square and a pixel short: the first square cut too", -(k + 1), -(k + 1)},
        {"three squares and a pixel short across, two down", -(3 * k + 1), -(2 * k + 1)},
    };
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB2101010}) {
    for (int k = 1; k <= kMaxScale; ++k) {
      for (const Window& w : windows(k)) {
        for (const std::vector<Rect>* changed : {&whole, &scattered}) {
          SCOPED_TRACE(::testing::Message() << "scale " << k << ", " << SDL_GetPixelFormatName(format) << ", window "
                                            << w.what << ", " << (changed == &whole ? "whole" : "scattered"));
          const int window_w = kW * k + w.extra_w, window_h = kH * k + w.extra_h;
          const Placement at = Centred(picture, window_w, window_h, k);
          // Half of what the window has beyond the picture lies on each side,
          // the odd pixel on the right and bottom.
          ASSERT_EQ(at.x, w.extra_w / 2);
          ASSERT_EQ(at.y, w.extra_h / 2);
          ASSERT_EQ(at.scale, k);
          WindowPixels window = MakeWindow(window_w, window_h, format);
          const std::vector<SDL_Rect> sent = CopyToTarget(window.get(), picture, *changed, at);
          ASSERT_TRUE(ShowsTheChangedSquares(window.get(), picture, *changed, at, sent));
        }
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

// The margin is filled with a pixel value of the window's format; it must be
// the value the picture's pixels of that colour get, in every format a
// screen may have (16 bits, 10-bit channels, three bytes, either channel
// order), so that the margin and the picture's background meet unseen.
TEST(Presenter, APixelValueIsWhatThePicturesPixelOfThatColourBecomes) {
  const std::vector<Color> colors = {0x5FFF9F, 0xFFFFFF, 0x000000, 0x123456, 0xFEDCBA};
  for (const Uint32 format :
       {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR565,
        SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
    for (const Color color : colors) {
      SCOPED_TRACE(::testing::Message() << SDL_GetPixelFormatName(format) << ", " << std::hex << color);
      Surface picture(1, 1);
      picture.MutableRow(0)[0] = color;
      WindowPixels window(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, SDL_BITSPERPIXEL(format), format), &SDL_FreeSurface);
      ASSERT_TRUE(window) << SDL_GetError();
      const std::vector<Rect> changed{{0, 0, 1, 1}};
      CopyToTarget(window.get(), picture, changed, Placement{});
      // The value SDL itself reads off the pixel's bytes.
      const auto* bytes = static_cast<const Uint8*>(window->pixels);
      Uint32 written = 0;
      switch (window->format->BytesPerPixel) {
        case 2:
          written = *reinterpret_cast<const Uint16*>(bytes);
          break;
        case 3:
          written = SDL_BYTEORDER == SDL_LIL_ENDIAN ? bytes[0] | bytes[1] << 8 | bytes[2] << 16
                                                    : bytes[0] << 16 | bytes[1] << 8 | bytes[2];
          break;
        default:
          written = *reinterpret_cast<const Uint32*>(bytes);
          break;
      }
      EXPECT_EQ(PixelValue(format, color), written);
    }
  }
  // The usual screen's pixels are the picture's own.
  EXPECT_EQ(PixelValue(SDL_PIXELFORMAT_XRGB8888, 0x5FFF9F), 0x5FFF9Fu);
}

}  // namespace
