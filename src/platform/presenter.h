// Puts the changed parts of the shown surface on the window's pixels.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/surface.h"

// Copies the blocks `changed` of `shown` to `target` with the picture's
// top-left at (offset_x, offset_y), each clipped to the target and
// converted when the target's format is not 0x00RRGGBB. Returns the blocks
// of the target that were written, for the window to update.
std::vector<SDL_Rect> CopyToTarget(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed,
                                   int offset_x, int offset_y);
// `color` as a pixel of `target`. SDL_MapRGB gets the 10-bit channels of a
// depth-30 screen wrong (white comes out black); a conversion does not.
Uint32 TargetPixel(const SDL_Surface* target, Color color);
