// What the desktop under the game's window says of its scale, and the room the window has on its screen.
#pragma once

#include <SDL.h>

#include "platform/window_scale.h"

// The window's pixels per unit of its size: above 1 on a HiDPI Wayland
// output (for a window made with SDL_WINDOW_ALLOW_HIGHDPI), else 1.
int PixelRatio(SDL_Window* window);

// GDK_SCALE, the Xft.dpi of the X resources (on X), and the pixel ratio.
ScaleSigns ReadScaleSigns(SDL_Window* window);

// The usable area of the window's screen in window pixels, with the frame
// the window manager puts around it as far as it is known.
ScreenRoom RoomFor(SDL_Window* window, int frame_width, int frame_height);
