// Whether a text of the game's window reads as it should. The tests of the
// Linux program compare it pixel for pixel with the tests' own drawing of it;
// the tests of the Windows program under wine, whose texts another renderer
// draws, compare its colours and the box it fills.
#pragma once

#include <string_view>

#include "platform/surface.h"

// Whether `area` of `shot` shows `text` drawn at (x, y) in `points` and
// `color` over `background`, and nothing else.
bool ShowsGameText(const Surface& shot, const Rect& area, Color background, int x, int y, float points, Color color,
                   std::string_view text);
