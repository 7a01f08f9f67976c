// A kept image in memory: boxes, discs, text and block copies, all clipped.
#include "platform/surface.h"

#include <algorithm>
#include <cassert>

#include "platform/text.h"

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
  assert(width >= 0 && height >= 0);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

bool Surface::TakeRepaintMark() {
  const bool was = marked_;
  marked_ = false;
  return was;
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

void Surface::Paint(const Rect& r, Color color) {
  for (int y = r.y0; y < r.y1; ++y) std::fill(MutableRow(y) + r.x0, MutableRow(y) + r.x1, color);
}

void Surface::FillBox(int x1, int y1, int x2, int y2, Color color) {
  marked_ = true;
  const Rect r = Clip(x1, y1, x2, y2);
  if (!r.Empty()) Paint(r, color);
}

void Surface::Box(int x1, int y1, int x2, int y2, Color border) {
  marked_ = true;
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
  marked_ = true;
  if (r < 0) return;
  const Rect box = Clip(cx - r, cy - r, cx + r, cy + r);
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

void Surface::BlendPixel(int x, int y, Color color, unsigned coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
  Color& dst = MutableRow(y)[x];
  if (coverage >= 255) {
    dst = color;
    return;
  }
  Color out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned s = (color >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
    out |= ((s * coverage + d * (255 - coverage) + 127) / 255) << shift;
  }
  dst = out;
}

void Surface::Print(std::string_view text) {
  marked_ = true;
  assert(font_ != nullptr && "a surface that draws text needs a font");
  const LineMetrics line = font_->Metrics(FontSize);
  const int baseline = CurrentY + line.ascent;
  int pen = CurrentX;
  for (char32_t ch : DecodeUtf8(text)) {
    const Glyph& g = font_->GlyphOf(ch, FontSize);
    for (int row = 0; row < g.height; ++row) {
      const int y = baseline - g.top + row;
      for (int col = 0; col < g.width; ++col) {
        BlendPixel(pen + g.left + col, y, TextColor, g.coverage[static_cast<std::size_t>(row * g.width + col)]);
      }
    }
    pen += g.advance;
  }
  CurrentX = 0;
  CurrentY += line.height;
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
}
