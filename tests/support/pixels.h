// Looking at surfaces as a player would: colours in areas, texts and faces.
// Each check that compares pictures says where they first differ.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "board/panel.h"
#include "board/screen_layout.h"
#include "platform/surface.h"
#include "support/shades.h"

// How many pixels of `area` have `color`.
int CountColor(const Surface& s, const Rect& area, Color color);
// Whether every pixel of `area` has `color`; else the first that has not.
::testing::AssertionResult AllColor(const Surface& s, const Rect& area, Color color);
// Whether `seen` agrees with `expected` on every pixel of `area`; else where
// they first differ, and on how many pixels.
::testing::AssertionResult SameArea(const Surface& seen, const Surface& expected, const Rect& area);
// `text` drawn alone at (x, y) in `points` and `color` over `background`, on
// a picture of `width` × `height`.
Surface TextAlone(int width, int height, Color background, int x, int y, float points, Color color,
                  std::string_view text);
// Whether `area` of `shown` looks exactly like `text` drawn at (x, y) in
// `points` and `color` over `background` (and nothing else drawn there).
::testing::AssertionResult ShowsText(const Surface& shown, const Rect& area, Color background, int x, int y,
                                     float points, Color color, std::string_view text);
// The same for a text at its place in the layout, its base size scaled by
// `font_scale`.
::testing::AssertionResult ShowsText(const Surface& shown, const Rect& area, Color background, const TextPlace& at,
                                     float font_scale, Color color, std::string_view text);
// Whether a value area of the game screen shows `text` alone, written at its
// top-left in blue over the background.
::testing::AssertionResult ShowsValue(const Surface& shown, const ValueArea& value, float font_scale,
                                      std::string_view text);
// Whether the 64 × 64 cell at (x, y) of `shown` is the face of `number` in
// `color` from `sheet`.
::testing::AssertionResult ShowsFace(const Surface& shown, int x, int y, const Surface& sheet, int number,
                                     PanelColor color = PanelColor::White);
// The w × h block at (x, y) as a rectangle.
constexpr Rect Block(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

// A picture of the game's size that a test draws the way the screen should
// look, to compare the screen with: boxes, faces from the sheet, and texts in
// the game's face at their base size × `font_scale`.
class Sketch {
 public:
  explicit Sketch(float font_scale, Color background = Shade::Background);
  Sketch& Fill(const Rect& area, Color color);
  Sketch& Text(const TextPlace& at, Color color, std::string_view text);
  Sketch& Face(Spot at, const Surface& sheet, int number, PanelColor color = PanelColor::White);
  const Surface& Picture() const { return picture_; }

 private:
  float font_scale_;
  Surface picture_;
};
