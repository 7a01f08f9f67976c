// The Linux program's tests of the real window: the program built beside them, on a bare X server, on weston,
// under the window managers and on sway.
#include "tested_game.h"

namespace {

// Ending the program, once asked, takes a frame or two. The sanitized
// program then looks for leaks, and on Wayland matches the stacks of all
// that the libraries still hold with the suppressions, most of a second on a
// quiet machine.
#ifdef ROKUMASU_SANITIZED
constexpr std::chrono::milliseconds kEndTimeout{10000};
#else
constexpr std::chrono::milliseconds kEndTimeout{2000};
#endif

std::vector<TestedDesktop> Desktops() {
  std::vector<TestedDesktop> desktops{kXDesktop, kWaylandDesktop};
  desktops.insert(desktops.end(), LinuxDesktops().begin(), LinuxDesktops().end());
  return desktops;
}

}  // namespace

const TestedGame& Tested() {
  static const TestedGame game{{ROKUMASU_GAME}, Desktops(), kEndTimeout};
  return game;
}
