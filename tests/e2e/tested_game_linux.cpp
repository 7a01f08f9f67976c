// The Linux program's tests of the real window: the program built beside them, on X and on Wayland.
#include "tested_game.h"

const TestedGame& Tested() {
  // Ending the program, once asked, takes a frame or two.
  static const TestedGame game{{ROKUMASU_GAME}, {kXDesktop, kWaylandDesktop}, std::chrono::milliseconds(2000)};
  return game;
}
