// Telling the player why the game cannot start: on stderr on Linux, in a message box on Windows.
#pragma once

#include <string>

void ReportError(const std::string& line);

// Lets what the program prints (--help, --version, a refusal) reach the
// terminal it was started from. A program of the Windows subsystem has no
// console of its own; elsewhere there is nothing to do.
void UseParentConsole();
