// Looking at surfaces as a player would: colours in areas and texts.
#pragma once

#include <string_view>

#include "board/panel.h"
#include "platform/surface.h"
#include "support/shades.h"

// How many pixels of `area` have `color`.
int CountColor(const Surface& s, const Rect& area, Color color);
// Whether every pixel of `area` has `color`.
bool AllColor(const Surface& s, const Rect& area, Color color);
// Whether `a` and `b` agree on every pixel of `area`.
bool SameArea(const Surface& a, const Surface& b, const Rect& area);
// Whether `area` of `shown` looks exactly like `text` drawn at (x, y) in
// `points` and `color` over `background` (and nothing else drawn there).
bool ShowsText(const Surface& shown, const Rect& area, Color background, int x, int y, float points, Color color,
               std::string_view text);
// Whether the 64 × 64 cell at (x, y) of `shown` is the face of `number` in
// `color` from `sheet`.
bool ShowsFace(const Surface& shown, int x, int y, const Surface& sheet, int number,
               PanelColor color = PanelColor::White);
// The w × h block at (x, y) as a rectangle.
constexpr Rect Block(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }
