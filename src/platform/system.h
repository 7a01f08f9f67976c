// Which system the game was built for, for the few things the game tells the player differently on each.
#pragma once

enum class System {
  kLinux,    // the SDL2 desktop with fontconfig and FreeType
  kWindows,  // the Win32 desktop with GDI
  kBrowser,  // the page's canvas, with the face the page brings
};

// Defined by each system's part of the platform.
extern const System kThisSystem;
