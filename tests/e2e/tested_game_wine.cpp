// The Windows program's tests of the real window: the cross-built program under wine, on X.
#include "tested_game.h"

const TestedGame& Tested() {
  // Wine takes longer than the Linux program to wind a process down.
  static const TestedGame game{{ROKUMASU_GAME}, {kWineDesktop}, std::chrono::milliseconds(10000)};
  return game;
}
