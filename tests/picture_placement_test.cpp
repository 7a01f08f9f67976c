// Where the picture lies in a window that may be larger than it (a tiling window manager's, a maximised one) or
// smaller, and where a pointer on that window is on the picture, at every scale.
#include "platform/picture_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/screen_layout.h"
#include "platform/window_scale.h"

namespace {

// Window sizes that tiling and maximising window managers give the game's
// window, beside the one it asks for: the picture lies in the middle of
// them, the margin around it, and the pointer is mapped into it.
TEST(PictureAt, APointerInALargerWindowIsWhereThePictureLiesInIt) {
  const Surface picture(kGameWidth, kGameHeight);
  struct Case {
    const char* name;
    int window_w, window_h, scale;
    int x, y;           // the pointer, in window pixels
    PicturePoint want;  // on the picture
  };
  const Case cases[] = {
      {"the window asked for: its top-left", 640, 480, 1, 0, 0, {0, 0}},
      {"the window asked for: its bottom-right", 640, 480, 1, 639, 479, {639, 479}},
      {"a tile of 1020 x 739: the picture's top-left", 1020, 739, 1, 190, 129, {0, 0}},
      {"a tile of 1020 x 739: its bottom-right", 1020, 739, 1, 829, 608, {639, 479}},
      {"a tile of 1020 x 739: the margin left of it", 1020, 739, 1, 189, 300, {-1, 171}},
      {"a tile of 1020 x 739: the margin below it", 1020, 739, 1, 400, 609, {210, 480}},
      {"maximised to 1024 x 731: the middle", 1024, 731, 1, 512, 365, {320, 240}},
      {"doubled in a tile of 1920 x 1080: the top-left", 1920, 1080, 2, 320, 60, {0, 0}},
      {"doubled: the second half of the first pixel", 1920, 1080, 2, 321, 61, {0.5f, 0.5f}},
      {"doubled: the last window pixel of the picture", 1920, 1080, 2, 1599, 1019, {639.5f, 479.5f}},
      {"doubled: just outside the right edge", 1920, 1080, 2, 1600, 500, {640, 220}},
      {"tripled in a tile of 2560 x 1600", 2560, 1600, 3, 320 + 3 * 100 + 2, 80 + 3 * 50, {100 + 2.0f / 3, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PicturePoint got = PictureAt(Centred(picture, c.window_w, c.window_h, c.scale), c.x, c.y);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
}

// Over every window pixel, at every scale, in windows larger, smaller and of
// the picture's enlarged size: a pointer on a window pixel that shows a
// picture pixel lies within that picture pixel (so that a press lands on what
// the player sees under the pointer), and a pointer on the margin lies off
// the picture.
TEST(PictureAt, EveryWindowPixelMapsIntoThePicturePixelShownOnItAtEveryScale) {
  constexpr int kW = 11, kH = 7;
  const Surface picture(kW, kH);
  struct Extra {
    int w, h;  // window pixels beyond the enlarged picture; negative where the window is smaller
  };
  const Extra extras[] = {{0, 0}, {1, 1}, {38, 25}, {7, 40}, {-1, -3}, {-13, -10}};
  for (int k = 1; k <= kMaxScale; ++k) {
    for (const Extra& e : extras) {
      const int window_w = kW * k + e.w, window_h = kH * k + e.h;
      SCOPED_TRACE(::testing::Message() << "scale " << k << ", window " << window_w << " x " << window_h);
      const Placement at = Centred(picture, window_w, window_h, k);
      // Which picture pixel each window pixel shows, from where each is drawn.
      std::vector<int> shows(static_cast<std::size_t>(window_w * window_h), -1);
      for (int py = 0; py < kH; ++py) {
        for (int px = 0; px < kW; ++px) {
          const Rect square = OnWindow(Rect{px, py, px + 1, py + 1}, at);
          ASSERT_EQ(square.x1 - square.x0, k);
          ASSERT_EQ(square.y1 - square.y0, k);
          for (int y = std::max(square.y0, 0); y < std::min(square.y1, window_h); ++y) {
            for (int x = std::max(square.x0, 0); x < std::min(square.x1, window_w); ++x)
              shows[static_cast<std::size_t>(y * window_w + x)] = py * kW + px;
          }
        }
      }
      for (int y = 0; y < window_h; ++y) {
        for (int x = 0; x < window_w; ++x) {
          const PicturePoint p = PictureAt(at, x, y);
          const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
          const bool on_picture = px >= 0 && px < kW && py >= 0 && py < kH;
          const int shown = shows[static_cast<std::size_t>(y * window_w + x)];
          ASSERT_EQ(on_picture ? py * kW + px : -1, shown)
              << "window pixel (" << x << "," << y << ") maps to (" << p.x << "," << p.y << ")";
        }
      }
    }
  }
}

}  // namespace
