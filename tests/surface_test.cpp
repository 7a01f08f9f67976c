// The kept image: boxes, discs, clipping, block copies and the repaint mark.
#include <gtest/gtest.h>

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

TEST(BitBltTest, CopiesTheBlockClippedToBothSurfacesWithoutTheRepaintMark) {
  Surface src(4, 4), dst(6, 6);
  src.FillBox(0, 0, 3, 3, kA);
  src.FillBox(2, 2, 3, 3, kB);
  dst.TakeRepaintMark();
  BitBlt(dst, 3, 3, 4, 4, src, 0, 0);
  EXPECT_FALSE(dst.MarkedForRepaint());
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

TEST(RepaintMark, IsSetByEveryDrawingOperationAndTakenOnce) {
  Surface s(8, 8);
  EXPECT_FALSE(s.TakeRepaintMark());
  s.FillBox(0, 0, 1, 1, kA);
  EXPECT_TRUE(s.TakeRepaintMark());
  EXPECT_FALSE(s.TakeRepaintMark());
  s.Box(0, 0, 1, 1, kA);
  EXPECT_TRUE(s.TakeRepaintMark());
  s.Circle(4, 4, 2, kA);
  EXPECT_TRUE(s.TakeRepaintMark());
}
}  // namespace
