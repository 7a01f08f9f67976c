// Puts the changed parts of the shown surface on the window's pixels, each picture pixel a square of them.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/picture_placement.h"
#include "platform/surface.h"

// Copies the blocks `changed` of `shown` to `target` placed `at`, each
// picture pixel drawn as a square (never smoothed), converted when the
// target's format is not 0x00RRGGBB. Only picture pixels whose whole square
// lies on the target are drawn. Returns the blocks of the target that were
// written, for the window to update.
std::vector<SDL_Rect> CopyToTarget(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed,
                                   const Placement& at);
// The picture pixels placed `at` whose whole square lies on a target of
// `w` × `h`: those CopyToTarget draws.
Rect WholeSquaresOn(int w, int h, const Placement& at);
// `color` as a pixel value of `format` (of one to four bytes), as a
// conversion into that format writes it. SDL_MapRGB gets the 10-bit channels
// of a depth-30 screen wrong (white comes out black); a conversion does not.
Uint32 PixelValue(Uint32 format, Color color);
// `color` as a pixel of `target`.
inline Uint32 TargetPixel(const SDL_Surface* target, Color color) { return PixelValue(target->format->format, color); }
