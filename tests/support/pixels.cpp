// Looking at surfaces as a player would: colours in areas, texts and faces.
#include "support/pixels.h"

#include <iomanip>
#include <sstream>

#include "platform/text.h"
#include "support/game_font.h"

namespace {
// Judges a surface by its pixels, either against one colour or against a second surface that holds
// the expected picture. The checks for areas, texts, values and faces all end in Compare, the text
// ones after drawing their expected picture with TextAlone. Sketch builds a larger expected
// picture step by step, for use with SameArea. Areas leave out x1 and y1, whereas FillBox includes
// its last column and row, hence the - 1 in calls to it.
std::string Hex(Color c) {
  std::ostringstream out;
  // The width holds for the next item only, so it is set after the "0x"; a value of 255 comes out
  // as 0x0000ff.
  out << "0x" << std::hex << std::setw(6) << std::setfill('0') << c;
  return out.str();
}

// Compares `seen` with `expected` pixel by pixel over `area`, `expected`'s
// pixel at an offset of (dx, dy).
::testing::AssertionResult Compare(const Surface& seen, const Rect& area, const Surface& expected, int dx, int dy) {
  int differ = 0, first_x = 0, first_y = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      // An equal pixel skips the increment. The first mismatch finds differ at 0 and goes on to
      // record its place; later ones are counted but leave that place alone.
      if (seen.Pixel(x, y) == expected.Pixel(x + dx, y + dy) || differ++ > 0) continue;
      first_x = x;
      first_y = y;
    }
  }
  // An area with no pixels also ends here, as a success.
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " of " << (area.x1 - area.x0) * (area.y1 - area.y0)
                                       << " pixels differ, the first at (" << first_x << ", " << first_y
                                       << "): " << Hex(seen.Pixel(first_x, first_y)) << " where "
                                       << Hex(expected.Pixel(first_x + dx, first_y + dy)) << " is expected";
}
}  // namespace

int CountColor(const Surface& s, const Rect& area, Color color) {
  int n = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) n += s.Pixel(x, y) == color;
  }
  return n;
}

::testing::AssertionResult AllColor(const Surface& s, const Rect& area, Color color) {
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      if (s.Pixel(x, y) == color) continue;
      return ::testing::AssertionFailure()
             << "(" << x << ", " << y << ") is " << Hex(s.Pixel(x, y)) << ", not " << Hex(color);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameArea(const Surface& seen, const Surface& expected, const Rect& area) {
  return Compare(seen, area, expected, 0, 0);
}

Surface TextAlone(int width, int height, Color background, int x, int y, float points, Color color,
                  std::string_view text) {
  Surface alone(width, height);
  alone.SetFont(&OpenedGameFont());
  // The background goes down before the text, over the whole picture.
  alone.FillBox(0, 0, width - 1, height - 1, background);
  alone.FontSize = points;
  alone.TextColor = color;
  PrintAt(alone, x, y, text);
  return alone;
}

::testing::AssertionResult ShowsText(const Surface& shown, const Rect& area, Color background, int x, int y,
                                     float points, Color color, std::string_view text) {
  // Drawn at the full size of `shown`, so that the same coordinates hold in both and Compare needs
  // no offset.
  const Surface expected = TextAlone(shown.Width(), shown.Height(), background, x, y, points, color, text);
  return Compare(shown, area, expected, 0, 0) << " (\"" << text << "\" at " << x << ", " << y << ")";
}

::testing::AssertionResult ShowsText(const Surface& shown, const Rect& area, Color background, const TextPlace& at,
                                     float font_scale, Color color, std::string_view text) {
  return ShowsText(shown, area, background, at.x, at.y, static_cast<float>(at.size) * font_scale, color, text);
}

::testing::AssertionResult ShowsValue(const Surface& shown, const ValueArea& value, float font_scale,
                                      std::string_view text) {
  return ShowsText(shown, value.area, Shade::Background, ValueTextAt(value), font_scale, Shade::Blue, text);
}

::testing::AssertionResult ShowsFace(const Surface& shown, int x, int y, const Surface& sheet, int number,
                                     PanelColor color) {
  // The sheet has a column for each number and a row for each colour value: with cells of 64,
  // number 3 in colour value 1 starts at (192, 64).
  const int sx = kPanelSize * number, sy = kPanelSize * static_cast<int>(color);
  // The offset leads from a place on the screen to its place on the sheet: for x = 100 and sx =
  // 192 it is 92, so screen column 100 is held against sheet column 192.
  return Compare(shown, Block(x, y, kPanelSize, kPanelSize), sheet, sx - x, sy - y)
         << " (the face of " << number << " at " << x << ", " << y << ")";
}

// The font is set once here and serves every later Text call.
Sketch::Sketch(float font_scale, Color background) : font_scale_(font_scale), picture_(kGameWidth, kGameHeight) {
  picture_.SetFont(&OpenedGameFont());
  Fill(kWholePicture, background);
}

// Returns the sketch itself, as Text and Face do, so calls can be chained; they draw in the order
// written, so a fill belongs before what should show on top of it.
Sketch& Sketch::Fill(const Rect& area, Color color) {
  picture_.FillBox(area.x0, area.y0, area.x1 - 1, area.y1 - 1, color);
  return *this;
}

Sketch& Sketch::Text(const TextPlace& at, Color color, std::string_view text) {
  // Size and colour are set anew for each text, so none carries over from the one before; a base
  // size of 20 at a scale of 1.5 prints at 30 points.
  picture_.FontSize = static_cast<float>(at.size) * font_scale_;
  picture_.TextColor = color;
  PrintAt(picture_, at.x, at.y, text);
  return *this;
}

Sketch& Sketch::Face(Spot at, const Surface& sheet, int number, PanelColor color) {
  // Picks the cell from the sheet by the same rule as ShowsFace.
  BitBlt(picture_, at.x, at.y, kPanelSize, kPanelSize, sheet, kPanelSize * number,
         kPanelSize * static_cast<int>(color));
  return *this;
}
