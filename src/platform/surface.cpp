// A kept image in memory: boxes, discs and block copies, all clipped (its text is drawn in text.cpp).
#include "platform/surface.h"

#include <algorithm>
#include <cassert>

namespace {
Rect Union(const Rect& a, const Rect& b) {
  return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Overlapping, or side by side along a stretch of edge; rectangles that meet
// only at a corner stay apart, since their union would be mostly unchanged.
bool Touch(const Rect& a, const Rect& b) {
  const bool across = a.x0 <= b.x1 && b.x0 <= a.x1, down = a.y0 <= b.y1 && b.y0 <= a.y1;
  const bool share_columns = a.x0 < b.x1 && b.x0 < a.x1, share_rows = a.y0 < b.y1 && b.y0 < a.y1;
  return across && down && (share_columns || share_rows);
}

long long Area(const Rect& r) { return static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0); }
}  // namespace

void Damage::RemoveAt(std::size_t i) { rects_[i] = rects_[--count_]; }

void Damage::Add(Rect r) {
  if (r.Empty()) return;
  // A rectangle that grows by merging may now touch others it did not.
  for (std::size_t i = 0; i < count_;) {
    if (Touch(rects_[i], r)) {
      r = Union(rects_[i], r);
      RemoveAt(i);
      i = 0;
    } else {
      ++i;
    }
  }
  if (count_ == kMostRects) {
    std::size_t best = 0;
    long long least = -1;
    for (std::size_t i = 0; i < count_; ++i) {
      const long long growth = Area(Union(rects_[i], r)) - Area(rects_[i]);
      if (least < 0 || growth < least) {
        least = growth;
        best = i;
      }
    }
    const Rect merged = Union(rects_[best], r);
    RemoveAt(best);
    Add(merged);
    return;
  }
  rects_[count_++] = r;
}

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
  assert(width >= 0 && height >= 0);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  damage_ = Damage{};
  damage_.Add(Rect{0, 0, width, height});
}

Damage Surface::TakeDamage() {
  Damage taken = damage_;
  damage_ = Damage{};
  return taken;
}

Rect Surface::Clip(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Widen before the +1 so that a corner at INT_MAX cannot overflow.
  const long long right = static_cast<long long>(x2) + 1;
  const long long bottom = static_cast<long long>(y2) + 1;
  return Rect{std::max(x1, 0), std::max(y1, 0), static_cast<int>(std::min<long long>(right, width_)),
              static_cast<int>(std::min<long long>(bottom, height_))};
}

// The first row is filled pixel by pixel, the others are block copies of it:
// the title fills the whole screen on every tick.
void Surface::Paint(const Rect& r, Color color) {
  const Color* first = MutableRow(r.y0) + r.x0;
  std::fill(MutableRow(r.y0) + r.x0, MutableRow(r.y0) + r.x1, color);
  for (int y = r.y0 + 1; y < r.y1; ++y) std::copy(first, first + (r.x1 - r.x0), MutableRow(y) + r.x0);
}

void Surface::FillBox(int x1, int y1, int x2, int y2, Color color) {
  const Rect r = Clip(x1, y1, x2, y2);
  if (r.Empty()) return;
  Paint(r, color);
  damage_.Add(r);
}

void Surface::Box(int x1, int y1, int x2, int y2, Color border) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (Fill == FillStyle::Solid) FillBox(x1, y1, x2, y2, FillColor);
  FillBox(x1, y1, x2, y1, border);
  FillBox(x1, y2, x2, y2, border);
  FillBox(x1, y1, x1, y2, border);
  FillBox(x2, y1, x2, y2, border);
}

namespace {
// A pixel belongs to the disc of radius r when its centre lies within
// r + 1/2 of the disc's centre (r² + r < (r + 1/2)², in whole numbers), so a
// disc of radius r is 2r + 1 pixels across.
bool InDisc(long long dx, long long dy, long long r) { return dx * dx + dy * dy <= r * r + r; }
}  // namespace

void Surface::Circle(int cx, int cy, int r, Color outline) {
  if (r < 0) return;
  const Rect box = Clip(cx - r, cy - r, cx + r, cy + r);
  damage_.Add(box);
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const long long dx = x - cx, dy = y - cy;
      if (!InDisc(dx, dy, r)) continue;
      // The outline is the ring of disc pixels with a side neighbour outside.
      const bool edge = !InDisc(dx - 1, dy, r) || !InDisc(dx + 1, dy, r) || !InDisc(dx, dy - 1, r) ||
                        !InDisc(dx, dy + 1, r);
      MutableRow(y)[x] = edge ? outline : FillColor;
    }
  }
}

void BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy) {
  if (w <= 0 || h <= 0) return;
  // Trim the block to where both the source and the destination exist.
  const int left = std::max({0, -x, -sx});
  const int top = std::max({0, -y, -sy});
  const int right = std::min({w, dst.Width() - x, src.Width() - sx});
  const int bottom = std::min({h, dst.Height() - y, src.Height() - sy});
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    const Color* from = src.Row(sy + row) + sx + left;
    std::copy(from, from + (right - left), dst.MutableRow(y + row) + x + left);
  }
  dst.damage_.Add(Rect{x + left, y + top, x + right, y + bottom});
}
