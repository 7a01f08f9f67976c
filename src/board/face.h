// A face of the panel sheet: the colour of a panel (its row of the sheet) and its number (its column).
#pragma once

#include <cstdint>

// A panel's colour (not a pixel colour): which row of the face sheet it is
// drawn from.
enum class PanelColor : std::int16_t {
  White = 0,
  Black = 1,  // a puzzle-mode obstacle
};

struct Face {
  PanelColor color = PanelColor::White;
  std::int16_t number = 0;  // 0 empty, 1 to 5 the die face shown
  bool operator==(const Face&) const = default;
};
