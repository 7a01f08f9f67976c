// The variables of the desktop session's environment that say where the game's window goes.
#pragma once

// A variable of the desktop session's environment (DISPLAY, WAYLAND_DISPLAY,
// SDL_VIDEODRIVER, XDG_RUNTIME_DIR): null where it is unset or set empty,
// which names nothing either way.
const char* SessionVariable(const char* name);
