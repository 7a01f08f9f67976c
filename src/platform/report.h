// Telling the player why the game cannot start: on stderr on Linux, in a message box on Windows.
#pragma once

#include <string>

void ReportError(const std::string& line);
