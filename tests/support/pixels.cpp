// Looking at surfaces as a player would: colours in areas and texts.
#include "support/pixels.h"

#include "platform/text.h"
#include "support/scene.h"

int CountColor(const Surface& s, const Rect& area, Color color) {
  int n = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) n += s.Pixel(x, y) == color;
  }
  return n;
}

bool AllColor(const Surface& s, const Rect& area, Color color) {
  return CountColor(s, area, color) == (area.x1 - area.x0) * (area.y1 - area.y0);
}

bool SameArea(const Surface& a, const Surface& b, const Rect& area) {
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

bool ShowsFace(const Surface& shown, int x, int y, const Surface& sheet, int number, PanelColor color) {
  const int sx = kPanelSize * number, sy = kPanelSize * static_cast<int>(color);
  for (int r = 0; r < kPanelSize; ++r) {
    for (int c = 0; c < kPanelSize; ++c) {
      if (shown.Pixel(x + c, y + r) != sheet.Pixel(sx + c, sy + r)) return false;
    }
  }
  return true;
}

bool ShowsText(const Surface& shown, const Rect& area, Color background, int x, int y, float points, Color color,
               std::string_view text) {
  Surface expected(shown.Width(), shown.Height());
  expected.SetFont(&OpenedGameFont());
  expected.FillBox(0, 0, shown.Width() - 1, shown.Height() - 1, background);
  expected.FontSize = points;
  expected.TextColor = color;
  PrintAt(expected, x, y, text);
  return SameArea(shown, expected, area);
}
