// What each program of the real-window tests tells the session code they share: the game it plays, the desktops
// it plays it on, and how long that game takes to end. The Linux program's tests define it in tested_game_linux.cpp,
// the Windows program's under wine in tested_game_wine.cpp.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

class GameSession;

// A desktop a game is played on, and what differs there for the tests.
struct TestedDesktop {
  const char* name;  // the last part of a parameterised test's name: X, Wayland, Wine
  bool wayland;      // the game runs on weston alone, with no X display; else it is a client of the test's X server
  // The player's request to close the window during a game: the window manager's close message on X, the close
  // button of the frame SDL draws on Wayland.
  ::testing::AssertionResult (*request_close)(GameSession& game);
  bool stop_signals;  // SIGTERM and SIGINT end the program (not a Windows program's under wine)
  // On X: the window manager that runs, by name (LaunchOptions.window_manager); none on a bare server.
  const char* window_manager = nullptr;
  bool sway = false;  // the game runs on sway alone, with no X display
  bool xwayland = false;  // with sway: the game is an X client of sway's Xwayland, with no Wayland socket
};

// How a failure and the list of tests name the desktop.
inline void PrintTo(const TestedDesktop& desktop, std::ostream* out) { *out << desktop.name; }

extern const TestedDesktop kXDesktop;
extern const TestedDesktop kWaylandDesktop;
extern const TestedDesktop kWineDesktop;
// The Linux program's desktops beyond the bare X server and weston: window
// managers on X, and sway. A function, since suites are instantiated from
// it while the program's statics are made.
const std::vector<TestedDesktop>& LinuxDesktops();

struct TestedGame {
  std::vector<std::string> command;       // the program, or the command that runs it (wine and its prefix first)
  std::vector<TestedDesktop> desktops;    // each suite parameterised by desktop runs on each of these
  std::chrono::milliseconds end_timeout;  // ending the program, once asked
};

// Read by the session whenever it starts the game, and by the suites parameterised by desktop when they are
// instantiated.
const TestedGame& Tested();
