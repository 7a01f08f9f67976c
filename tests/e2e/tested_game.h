// What each program of the real-window tests tells the session code they share: the game it plays and how long that
// game takes to end. The Linux program's tests define it in tested_game_linux.cpp, the Windows program's under wine
// in tested_game_wine.cpp.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TestedGame {
  std::vector<std::string> command;       // the program, or the command that runs it (wine and its prefix first)
  std::chrono::milliseconds end_timeout;  // ending the program, once asked
};

// Read by the session whenever it starts the game.
const TestedGame& Tested();
