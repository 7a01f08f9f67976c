// The Linux program's tests of the real window: the program built beside them, on a bare X server, on weston,
// under the window managers and on sway.
#include "tested_game.h"

namespace {
std::vector<Desktop> Desktops() {
  std::vector<Desktop> desktops{kXDesktop, kWaylandDesktop};
  desktops.insert(desktops.end(), LinuxDesktops().begin(), LinuxDesktops().end());
  return desktops;
}
}  // namespace

const TestedGame& Tested() {
  // Ending the program, once asked, takes a frame or two.
  static const TestedGame game{{ROKUMASU_GAME}, Desktops(), std::chrono::milliseconds(2000)};
  return game;
}
