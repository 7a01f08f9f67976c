// Pointer input sent through X's test extension far faster than any device sends it, for the flood test and
// scripts/flood.
#pragma once

#include <chrono>
#include <string>

// Sends `events_per_second` events for `how_long` to the X server `display`:
// moves back and forth across the screen's rectangle from (x0, y0) up to but
// not including (x1, y1), and `with_presses` after every four moves a press
// and a release (two events) of each of the five buttons in turn. The events
// sent, or -1 when the server cannot be reached. scripts/flood builds it too.
long FloodPointer(const std::string& display, int x0, int y0, int x1, int y1, int events_per_second,
                  std::chrono::seconds how_long, bool with_presses = true);
