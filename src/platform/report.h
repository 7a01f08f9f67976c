// Telling the player why the game cannot start: on stderr on Linux, in a message box on Windows; and the
// process's standard streams kept safe to write to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Who tells the player: the program's name, which begins each line it
// writes on stderr ("rokumasu: ..."), and the caption of the box a line is
// also shown in where the system shows one. The game's, handed down.
struct Speaker {
  std::string_view program;
  std::string_view caption;
};

// Called when the game cannot start or refuses its command line: `line`
// for the player, told as `speaker`.
void ReportError(const Speaker& speaker, const std::string& line);

// Lets what the program prints (--help, --version, a refusal) reach the
// terminal it was started from. A program of the Windows subsystem has no
// console of its own; elsewhere there is nothing to do.
void UseParentConsole();

// Called before the game opens anything (its font, its window): a standard
// stream the program was started without is opened on the null device, so
// that no connection the game makes takes its number and has the trace or a
// library's warnings written into it; a write to a stream whose reader has
// gone, or past a limit on the size of files, fails instead of ending the
// program; and the memory is kept in one
// place for every thread (see sdl/report.cpp).
void PrepareToPlay();

// Called when the game cannot start: a line for the player saying that memory
// ran out, when the process cannot have a few megabytes more; nothing when
// it can, and the reason found is the one to give.
std::optional<std::string> OutOfMemoryLine();

// Called before the font and the window are opened: a line for the player
// when the process may open too few more files for them (ulimit -n), which
// would make one of them fail as something else; nothing when it may.
std::optional<std::string> TooFewFilesLine();
