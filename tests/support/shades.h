// The colours a player sees on the game's screens, by name, for the tests to
// say what a picture should look like without asking the game.
#pragma once

#include "platform/surface.h"

// &HBBGGRR, as the game's design writes them.
namespace Shade {
inline constexpr Color Background = Bgr(0x9FFF5F);  // of every screen
inline constexpr Color Black = Bgr(0x000000);
inline constexpr Color White = Bgr(0xFFFFFF);
inline constexpr Color DarkGreen = Bgr(0x008000);  // the empty face
inline constexpr Color Grey = Bgr(0x808080);       // pips on black faces
inline constexpr Color Red = Bgr(0x0000FF);        // the large pip of 1; the headings
inline constexpr Color Yellow = Bgr(0x00FFFF);     // the target mark; "GAME OVER"
inline constexpr Color Title = Bgr(0x3F3F9F);
inline constexpr Color Navy = Bgr(0x800000);    // menu items at rest; the best scores
inline constexpr Color Blue = Bgr(0xFF0000);    // the menu item under the pointer; the mode name; values
inline constexpr Color Credit = Bgr(0x000080);  // the line at the foot of the title
}  // namespace Shade
