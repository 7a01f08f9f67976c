// What the desktop under the game's window says of its scale, and the room the window has on its screen.
#pragma once

#include <SDL.h>

#include "platform/window_scale.h"

// The window's pixels per unit of its size: above 1 on a HiDPI Wayland
// output (for a window made with SDL_WINDOW_ALLOW_HIGHDPI), else 1.
int PixelRatio(SDL_Window* window);

// GDK_SCALE, the Xft.dpi of the X resources (on X), and the pixel ratio.
ScaleSigns ReadScaleSigns(SDL_Window* window);

// The usable area of the window's screen within `monitor` (the part of the
// screen the window goes on, in SDL's units; empty for the whole display) in
// window pixels, with the frame the window manager puts around it.
ScreenRoom RoomFor(SDL_Window* window, const SDL_Rect& monitor, int frame_width, int frame_height);
