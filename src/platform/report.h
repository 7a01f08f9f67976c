// Telling the player why the game cannot start: on stderr on Linux, in a message box on Windows; and the
// process's standard streams kept safe to write to.
#pragma once

#include <string_view>

#include "platform/failure.h"

// Who tells the player: the program's name, which begins each line it
// writes on stderr ("rokumasu: ..."), and the caption of the box a line is
// also shown in where the system shows one. The game's, handed down.
struct Speaker {
  std::string_view program;
  std::string_view caption;
};

// Called when the game cannot start or refuses its command line: the
// failure's line for the player, told as `speaker`.
void ReportError(const Speaker& speaker, const Failure& failure);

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

// Called when the game could not start with `found`: that memory ran out
// instead, when the process cannot have a few megabytes more; else `found`,
// the reason to give (report.cpp, beside this header).
Failure OutOfMemoryOr(Failure found);
// Each system's line for a process out of memory, with what the player can
// do about it.
Failure OutOfMemory();

// Called before the font and the window are opened: fails with a line for
// the player when the process may open too few more files for them (ulimit
// -n), which would make one of them fail as something else.
Outcome CanOpenEnoughFiles();
