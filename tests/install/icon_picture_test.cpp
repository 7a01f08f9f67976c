// The window's icon at the sizes the desktop is given: the 32-pixel picture
// itself, and the same picture in proportion when drawn at 48.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/icon.h"

namespace {
constexpr std::uint32_t kClear = 0x00000000, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

char Letter(std::uint32_t pixel) {
  switch (pixel) {
    case kClear: return '.';
    case kBlack: return '#';
    case kWhite: return 'w';
    case kRed: return 'r';
    default: return '?';  // anything blended or off the palette
  }
}

std::vector<std::string> Rows(const std::vector<std::uint32_t>& icon, int size) {
  std::vector<std::string> rows(static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) rows[static_cast<std::size_t>(y)] += Letter(icon[static_cast<std::size_t>(y * size + x)]);
  }
  return rows;
}

TEST(IconPicture, ThirtyTwoIsTheWhiteSquareWithTheRedDisc) {
  // A white 29 × 29 square with a black border from (1, 1), and a red disc
  // 15 across with a black outline about (15, 15).
  const std::vector<std::string> expected = {
      "................................", ".#############################..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwww#####wwwwwwwwwww#..", ".#wwwwwwwww##rrrrr##wwwwwwwww#..",
      ".#wwwwwwww#rrrrrrrrr#wwwwwwww#..", ".#wwwwwww#rrrrrrrrrrr#wwwwwww#..",
      ".#wwwwwww#rrrrrrrrrrr#wwwwwww#..", ".#wwwwww#rrrrrrrrrrrrr#wwwwww#..",
      ".#wwwwww#rrrrrrrrrrrrr#wwwwww#..", ".#wwwwww#rrrrrrrrrrrrr#wwwwww#..",
      ".#wwwwww#rrrrrrrrrrrrr#wwwwww#..", ".#wwwwww#rrrrrrrrrrrrr#wwwwww#..",
      ".#wwwwwww#rrrrrrrrrrr#wwwwwww#..", ".#wwwwwww#rrrrrrrrrrr#wwwwwww#..",
      ".#wwwwwwww#rrrrrrrrr#wwwwwwww#..", ".#wwwwwwwww##rrrrr##wwwwwwwww#..",
      ".#wwwwwwwwwww#####wwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..",
      ".#wwwwwwwwwwwwwwwwwwwwwwwwwww#..", ".#############################..",
      "................................", "................................",
  };
  EXPECT_EQ(Rows(MakeIcon(32), 32), expected);
}

// Where the parts of the picture lie, read back from its pixels.
struct Measured {
  int square_first = -1, square_last = -1;  // the opaque square, on each axis
  int disc_first = -1, disc_last = -1;      // the red inside and its one-pixel outline
};

void Widen(int& first, int& last, int at) {
  first = first < 0 ? at : std::min(first, at);
  last = std::max(last, at);
}

Measured Measure(const std::vector<std::uint32_t>& icon, int size) {
  Measured m;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p = icon[static_cast<std::size_t>(y * size + x)];
      if (p != kClear) {
        Widen(m.square_first, m.square_last, x);
        Widen(m.square_first, m.square_last, y);
      }
      if (p == kRed) Widen(m.disc_first, m.disc_last, x);
    }
  }
  --m.disc_first;  // the outline rings the red
  ++m.disc_last;
  return m;
}

struct Proportion {
  int size;
  int square_first, square_last, disc_first, disc_last;
};

class IconProportions : public testing::TestWithParam<Proportion> {};

// 32 has the square from 1 to 29 and the disc from 8 to 22; other sizes take
// the same fractions of the side, to the nearest pixel.
TEST_P(IconProportions, PartsLieWhereTheThirtyTwoPictureHasThem) {
  const Proportion want = GetParam();
  const std::vector<std::uint32_t> icon = MakeIcon(want.size);
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(want.size * want.size));
  const Measured got = Measure(icon, want.size);
  EXPECT_EQ(got.square_first, want.square_first);
  EXPECT_EQ(got.square_last, want.square_last);
  EXPECT_EQ(got.disc_first, want.disc_first);
  EXPECT_EQ(got.disc_last, want.disc_last);

  const std::vector<std::string> rows = Rows(icon, want.size);
  const int middle = (want.disc_first + want.disc_last) / 2;
  const std::string& across = rows[static_cast<std::size_t>(middle)];
  for (const std::string& row : rows) EXPECT_EQ(row.find('?'), std::string::npos) << "a pixel off the palette";
  EXPECT_EQ(across[static_cast<std::size_t>(want.square_first)], '#');
  EXPECT_EQ(across[static_cast<std::size_t>(want.square_first + 1)], 'w');
  EXPECT_EQ(across[static_cast<std::size_t>(want.disc_first)], '#');
  EXPECT_EQ(across[static_cast<std::size_t>(want.disc_first + 1)], 'r');
  EXPECT_EQ(across[static_cast<std::size_t>(want.disc_last)], '#');
  // The disc lies in the middle of the square, within half a pixel where their widths' parities differ.
  EXPECT_LE(std::abs((want.disc_first + want.disc_last) - (want.square_first + want.square_last)), 1);
  // The disc is round: its column through the middle is its row through the middle.
  for (int i = 0; i < want.size; ++i) {
    EXPECT_EQ(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(middle)], across[static_cast<std::size_t>(i)])
        << "at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconProportions,
                         testing::Values(  // The desktop's smallest: the square 14 and 22 across from 1, the disc 7 and
                                           // 11 across in their middle.
                             Proportion{16, 1, 14, 4, 10}, Proportion{24, 1, 22, 6, 16}, Proportion{32, 1, 29, 8, 22},
                             // 1.5 × 32: the square 43 across from 2, the disc 23 across about 23.
                             Proportion{48, 2, 44, 12, 34}),
                         [](const auto& param_info) { return std::to_string(param_info.param.size); });
}  // namespace
