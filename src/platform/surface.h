// A kept image in memory with the drawing state the game draws with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class Font;
struct Glyph;

// A pixel as 0x00RRGGBB.
using Color = std::uint32_t;

// The game writes its colours as &HBBGGRR (blue in the high byte); this turns
// one into a pixel.
constexpr Color Bgr(std::uint32_t bbggrr) {
  return ((bbggrr & 0xFFu) << 16) | (bbggrr & 0xFF00u) | ((bbggrr >> 16) & 0xFFu);
}

enum class FillStyle { Transparent, Solid };

// The rectangle [x0, x1) × [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const Rect&) const = default;
};

// The part of `a` that lies in `b`; empty where they do not overlap.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The parts of a surface its writes have changed since they were last taken:
// a few rectangles, merged where they touch or overlap, and merged further
// (the pair that grows least) when there would be more than fit.
class Damage {
 public:
  void Add(Rect r);
  bool Empty() const { return count_ == 0; }
  std::span<const Rect> Rects() const { return {rects_.data(), count_}; }

 private:
  static constexpr std::size_t kMostRects = 8;
  void RemoveAt(std::size_t i);
  std::array<Rect, kMostRects> rects_{};
  std::size_t count_ = 0;
};

// Its members are defined in surface.cpp, but for the text's (Print,
// DrawGlyph and the blends of BlendMemo), which lie beside the glyphs they
// draw, in text.cpp.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);

  // Gives the surface a new size; the new image is black.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  Color Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const Color* Row(int y) const { return &pixels_[Index(0, y)]; }
  Color* MutableRow(int y) { return &pixels_[Index(0, y)]; }

  // Drawing state, read by the operations below.
  Color FillColor = 0;
  FillStyle Fill = FillStyle::Transparent;
  int CurrentX = 0;
  int CurrentY = 0;
  float FontSize = 9.0f;  // points (EmPixels, platform/font_face.h)
  Color TextColor = 0;
  void SetFont(Font* font) { font_ = font; }

  // A box filled in `color`, both corners included.
  void FillBox(int x1, int y1, int x2, int y2, Color color);
  // A one-pixel border in `border`, both corners included; its inside is
  // filled with FillColor only when Fill is Solid.
  void Box(int x1, int y1, int x2, int y2, Color border);
  // A disc of radius `r` about (cx, cy) in FillColor with a one-pixel outline
  // in `outline`.
  void Circle(int cx, int cy, int r, Color outline);
  // Draws UTF-8 text with the top-left of its first character cell at
  // (CurrentX, CurrentY), in FontSize and TextColor, leaving the background
  // between the strokes alone; then moves to the start of the next line.
  void Print(std::string_view text);
  // The same, drawing only the pixels inside `within`.
  void Print(std::string_view text, const Rect& within);

  // What every write since the last take has changed, drawing operations and
  // block copies alike. The desktop takes it when it presents the surface:
  // this is the one record of what has to reach the screen.
  const Damage& Changed() const { return damage_; }
  Damage TakeDamage();

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  Rect Clip(int x1, int y1, int x2, int y2) const;
  void Paint(const Rect& r, Color color);
  // Lays `g` over the image with its top-left at (left, top), clipped to
  // `clip` (which lies on the image); returns the part it may have inked.
  Rect DrawGlyph(const Glyph& g, int left, int top, Color color, const Rect& clip);

  // The blends of one text colour over one colour under it, by coverage,
  // each worked out the first time it is needed. Text is mostly drawn over a
  // plain background, so the edges of its glyphs keep meeting the same few.
  struct BlendMemo {
    Color color = 0;
    Color under = 0;
    std::array<Color, 256> out{};
    std::array<std::uint64_t, 4> known{};
    void KeyTo(Color text, Color below);
    Color Over(unsigned coverage);
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
  Font* font_ = nullptr;
  Damage damage_;
  BlendMemo blends_;

  friend void BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy);
};

// Source copy of the w × h block at (sx, sy) of `src` to (x, y) of `dst`,
// clipped to both surfaces.
void BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy);
