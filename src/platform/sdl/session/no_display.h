// Why the game found no display to open its window on: one line for the player that names the cause and what to do.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

// Called first as the desktop opens, before SDL starts: with no X or Wayland
// session and no video driver chosen by hand there is nothing to open a
// window on, and asking SDL would only try its other drivers.
bool NoSession();

// Called on the video driver SDL started and on the one SDL_VIDEODRIVER
// names: whether it is one of SDL's stand-ins, which open no window anyone
// can see.
bool ShowsNothing(const char* driver);

// Runs `start` (SDL starting its video) with what the libraries write on
// stderr meanwhile kept in `said` instead: xcb writes the reason a server
// refused the connection there, in lines of its own. Returns what `start`
// returned.
bool WithStderrKept(const std::function<bool()>& start, std::string& said);

// The first line of what a library said (its leading empty lines passed
// over), with anything that is not plain printable text left out, so that
// the player's line stays one line.
std::string FirstLine(const std::string& said);

// Called when start-up went on after all: writes `said` on stderr as it was.
void PassOn(const std::string& said);

// The line for the player when SDL could not start its video: from the
// environment, what the libraries said (`said`) and SDL's error (`why`).
std::string NoDisplayLine(const std::string& said, const std::string& why);

// The line for the player when SDL started but could not make the window
// (`why` is SDL's error).
std::string NoWindowLine(const std::string& why);

// Called when SDL says the game is to quit: the line for the player when
// that is because the display went away under the game (SDL's Wayland
// driver quits when the compositor's connection breaks), else empty.
std::string LostDisplayLine(SDL_Window* window);
