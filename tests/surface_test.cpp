// The kept image: boxes, discs, clipping, block copies and the record of what they changed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/surface.h"
#include "support/pixels.h"

namespace {
constexpr Color kA = 0x112233, kB = 0x445566, kC = 0x778899;

TEST(Colors, AreGivenBlueFirst) {
  EXPECT_EQ(Bgr(0x9FFF5F), 0x5FFF9Fu);
  EXPECT_EQ(Bgr(0x0000FF), 0xFF0000u);
}

TEST(SurfaceBoxes, IncludeBothCornersAndAreClipped) {
  Surface s(10, 8);
  s.FillBox(2, 3, 4, 5, kA);
  EXPECT_EQ(CountColor(s, Block(0, 0, 10, 8), kA), 9);
  EXPECT_TRUE(AllColor(s, Block(2, 3, 3, 3), kA));
  s.FillBox(8, 6, -100, 100, kB);  // corners in any order, far off the surface
  EXPECT_TRUE(AllColor(s, Block(0, 6, 9, 2), kB));
  s.FillBox(2147483647, 0, 2147483647, 0, kC);  // nothing on the surface, no overflow
  EXPECT_EQ(CountColor(s, Block(0, 0, 10, 8), kC), 0);
}

// A box is its two corners, whichever comes first: given bottom-up and right to left, it is the same box.
TEST(SurfaceBoxes, CornersGivenInAnyOrderMakeTheSameBox) {
  struct Corners {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Corners orders[] = {{"top-left first", 2, 1, 6, 5},
                            {"bottom-right first", 6, 5, 2, 1},
                            {"bottom-left first", 2, 5, 6, 1},
                            {"top-right first", 6, 1, 2, 5}};
  for (const Corners& c : orders) {
    Surface filled(10, 8), outlined(10, 8);
    filled.FillBox(c.x1, c.y1, c.x2, c.y2, kA);
    EXPECT_TRUE(AllColor(filled, Block(2, 1, 5, 5), kA)) << c.name;
    EXPECT_EQ(CountColor(filled, Block(0, 0, 10, 8), kA), 25) << c.name;
    outlined.Fill = FillStyle::Solid;
    outlined.FillColor = kB;
    outlined.Box(c.x1, c.y1, c.x2, c.y2, kA);
    EXPECT_EQ(CountColor(outlined, Block(0, 0, 10, 8), kA), 16) << c.name << ": a one-pixel border of 5 x 5";
    EXPECT_TRUE(AllColor(outlined, Block(3, 2, 3, 3), kB)) << c.name;
  }
}

TEST(SurfaceBoxes, AnOutlinedBoxIsFilledOnlyWithASolidFillStyle) {
  Surface s(8, 8);
  s.FillColor = kB;
  s.Box(1, 1, 6, 6, kA);
  EXPECT_EQ(CountColor(s, Block(0, 0, 8, 8), kA), 20) << "a one-pixel border of 6 × 6";
  EXPECT_TRUE(AllColor(s, Block(2, 2, 4, 4), 0)) << "transparent: the inside stays";
  s.Fill = FillStyle::Solid;
  s.Box(1, 1, 6, 6, kA);
  EXPECT_TRUE(AllColor(s, Block(2, 2, 4, 4), kB));
  EXPECT_EQ(CountColor(s, Block(0, 0, 8, 8), kA), 20);
}

TEST(SurfaceCircles, AreDiscsOfTwoRPlusOnePixelsWithAOnePixelOutline) {
  for (int r : {7, 8, 13}) {
    Surface s(40, 40);
    s.FillColor = kB;
    s.Circle(20, 20, r, kA);
    EXPECT_EQ(s.Pixel(20 - r, 20), kA) << r;
    EXPECT_EQ(s.Pixel(20 + r, 20), kA) << r;
    EXPECT_EQ(s.Pixel(20, 20 - r), kA) << r;
    EXPECT_EQ(s.Pixel(20 - r - 1, 20), 0u) << r;
    EXPECT_EQ(s.Pixel(20, 20 + r + 1), 0u) << r;
    EXPECT_EQ(s.Pixel(20 - r + 1, 20), kB) << r;
    EXPECT_EQ(s.Pixel(20, 20), kB) << r;
    // Symmetric about its centre.
    for (int y = 0; y < 40; ++y) {
      for (int x = 1; x < 40; ++x) ASSERT_EQ(s.Pixel(x, y), s.Pixel(40 - x, y)) << r << ": " << x << "," << y;
    }
  }
  Surface edge(10, 10);
  edge.Circle(0, 0, 8, kA);  // clipped at the corner
  EXPECT_EQ(edge.Pixel(8, 0), kA);
}

// The union of a damage record's rectangles, as a set of pixels.
std::vector<bool> Covered(const Damage& d, int w, int h) {
  std::vector<bool> covered(static_cast<std::size_t>(w * h), false);
  for (const Rect& r : d.Rects()) {
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) covered[static_cast<std::size_t>(y * w + x)] = true;
    }
  }
  return covered;
}

TEST(BitBltTest, CopiesTheBlockClippedToBothSurfaces) {
  Surface src(4, 4), dst(6, 6);
  src.FillBox(0, 0, 3, 3, kA);
  src.FillBox(2, 2, 3, 3, kB);
  dst.TakeDamage();
  BitBlt(dst, 3, 3, 4, 4, src, 0, 0);
  ASSERT_EQ(dst.Changed().Rects().size(), 1u);
  EXPECT_EQ(dst.Changed().Rects()[0], (Rect{3, 3, 6, 6})) << "the copied block, clipped";
  EXPECT_EQ(dst.Pixel(3, 3), kA);
  EXPECT_EQ(dst.Pixel(5, 5), kB);
  EXPECT_EQ(dst.Pixel(2, 2), 0u);
  BitBlt(dst, -1, -1, 3, 3, src, 1, 1);  // off the destination's top-left
  EXPECT_EQ(dst.Pixel(0, 0), kB);
  BitBlt(dst, 0, 0, 6, 6, src, 3, 3);  // off the source's bottom-right
  EXPECT_EQ(dst.Pixel(0, 0), kB);
  EXPECT_EQ(dst.Pixel(1, 1), kB) << "left as it was";
  BitBlt(dst, 0, 0, 0, 64, src, 0, 0);
  BitBlt(dst, 100, 100, 4, 4, src, 0, 0);
}

// Every write records what it changed, so that nothing drawn is missing
// from the screen: each operation on a surface of one colour must leave
// every pixel it changed inside the damage it records, and nothing is
// recorded twice once taken.
TEST(SurfaceDamage, CoversEveryPixelEachWriteChanges) {
  Surface sheet(8, 8);
  sheet.FillBox(0, 0, 7, 7, kC);
  struct Case {
    const char* what;
    std::function<void(Surface&)> draw;
  } cases[] = {
      {"filled box", [](Surface& s) { s.FillBox(3, 2, 9, 4, kA); }},
      {"outlined box", [](Surface& s) { s.Box(1, 1, 10, 12, kA); }},
      {"solid box", [](Surface& s) { s.Fill = FillStyle::Solid; s.FillColor = kB; s.Box(4, 4, 6, 6, kA); }},
      {"disc", [](Surface& s) { s.FillColor = kB; s.Circle(12, 12, 5, kA); }},
      {"disc off the corner", [](Surface& s) { s.Circle(-2, -2, 4, kA); }},
      {"block copy", [&sheet](Surface& s) { BitBlt(s, 14, -3, 8, 8, sheet, 0, 0); }},
      {"two blocks far apart", [&sheet](Surface& s) { BitBlt(s, 0, 0, 2, 2, sheet, 0, 0); BitBlt(s, 17, 17, 2, 2, sheet, 0, 0); }},
  };
  for (const Case& c : cases) {
    Surface s(20, 20);
    EXPECT_FALSE(s.TakeDamage().Empty()) << "a new image has yet to be shown";
    EXPECT_TRUE(s.TakeDamage().Empty()) << "taken once";
    Surface before = s;
    c.draw(s);
    const std::vector<bool> covered = Covered(s.Changed(), 20, 20);
    int changed = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (s.Pixel(x, y) == before.Pixel(x, y)) continue;
        ++changed;
        EXPECT_TRUE(covered[static_cast<std::size_t>(y * 20 + x)]) << c.what << ": (" << x << "," << y << ")";
      }
    }
    EXPECT_GT(changed, 0) << c.what;
    s.TakeDamage();
    EXPECT_TRUE(s.Changed().Empty()) << c.what;
  }
  Surface s(20, 20);
  s.TakeDamage();
  s.FillBox(30, 30, 40, 40, kA);
  BitBlt(s, 25, 0, 4, 4, sheet, 0, 0);
  EXPECT_TRUE(s.Changed().Empty()) << "writes wholly off the surface change nothing";
}

// Many small changes stay a few rectangles, and still cover them all.
TEST(SurfaceDamage, MergesManyRectanglesIntoAFewThatCoverThemAll) {
  Surface s(64, 64);
  s.TakeDamage();
  for (int i = 0; i < 30; ++i) s.FillBox((i * 13) % 60, (i * 29) % 60, (i * 13) % 60 + 1, (i * 29) % 60, kA);
  EXPECT_LE(s.Changed().Rects().size(), 8u);
  const std::vector<bool> covered = Covered(s.Changed(), 64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (s.Pixel(x, y) == kA) {
        EXPECT_TRUE(covered[static_cast<std::size_t>(y * 64 + x)]) << x << "," << y;
      }
    }
  }
  Surface t(64, 64);
  t.TakeDamage();
  t.FillBox(0, 0, 9, 9, kA);
  t.FillBox(10, 0, 19, 9, kA);  // side by side: one rectangle
  ASSERT_EQ(t.Changed().Rects().size(), 1u);
  EXPECT_EQ(t.Changed().Rects()[0], (Rect{0, 0, 20, 10}));
  t.FillBox(20, 10, 29, 19, kA);  // meeting that one only at a corner: apart
  EXPECT_EQ(t.Changed().Rects().size(), 2u);
}
}  // namespace