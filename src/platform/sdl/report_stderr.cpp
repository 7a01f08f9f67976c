// Why the game cannot start, as one line on stderr, where the program prints everything it says.
#include <iostream>

#include "platform/report.h"

void ReportError(const Speaker& speaker, const std::string& line) {
  std::cerr << speaker.program << ": " << line << '\n';
}

void UseParentConsole() {}
