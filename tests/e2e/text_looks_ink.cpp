// A text of the Windows program's window, drawn by GDI: its colours, and the box its ink fills compared with the box
// the tests' own face fills with the same text.
#include <algorithm>
#include <optional>

#include "support/game_font.h"
#include "text_looks.h"

namespace {

// Glyphs of two renderers of the same face differ by a pixel or two at their
// edges; a text of other characters differs by far more.
constexpr int kEdgeSlack = 3;

// Whether each channel of `c` lies between those of `a` and `b`: the colour
// of a partly inked pixel of a text in `b` over `a`.
bool Between(Color c, Color a, Color b) {
  for (int shift : {0, 8, 16}) {
    const unsigned v = (c >> shift) & 0xFFu, lo = std::min((a >> shift) & 0xFFu, (b >> shift) & 0xFFu),
                   hi = std::max((a >> shift) & 0xFFu, (b >> shift) & 0xFFu);
    if (v < lo || v > hi) return false;
  }
  return true;
}

// The box of `area` that holds every pixel other than `background`; nothing
// when there is none, or when one is not the text's colour or a blend of it.
std::optional<Rect> InkBox(const Surface& s, const Rect& area, Color background, Color color) {
  Rect box{area.x1, area.y1, area.x0, area.y0};
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      const Color c = s.Pixel(x, y);
      if (c == background) continue;
      if (!Between(c, background, color)) return std::nullopt;
      box = Rect{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
  }
  if (box.Empty()) return std::nullopt;
  return box;
}

bool Near(const Rect& a, const Rect& b) {
  return std::abs(a.x0 - b.x0) <= kEdgeSlack && std::abs(a.y0 - b.y0) <= kEdgeSlack &&
         std::abs(a.x1 - b.x1) <= kEdgeSlack && std::abs(a.y1 - b.y1) <= kEdgeSlack;
}

}  // namespace

bool ShowsGameText(const Surface& shot, const Rect& area, Color background, int x, int y, float points, Color color,
                   std::string_view text) {
  Surface expected(shot.Width(), shot.Height());
  expected.SetFont(&OpenedGameFont());
  expected.FillBox(0, 0, shot.Width() - 1, shot.Height() - 1, background);
  expected.FontSize = points;
  expected.TextColor = color;
  PrintAt(expected, x, y, text);
  const std::optional<Rect> want = InkBox(expected, area, background, color);
  const std::optional<Rect> seen = InkBox(shot, area, background, color);
  return want && seen && Near(*want, *seen);
}
