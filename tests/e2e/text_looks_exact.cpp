// A text of the Linux program's window: pixel for pixel what the tests' own face draws.
#include "support/pixels.h"
#include "text_looks.h"

bool ShowsGameText(const Surface& shot, const Rect& area, Color background, int x, int y, float points, Color color,
                   std::string_view text) {
  return ShowsText(shot, area, background, x, y, points, color, text);
}
