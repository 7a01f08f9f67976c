// Why the game cannot start, as one line on stderr.
#include <iostream>

#include "platform/report.h"

void ReportError(const std::string& line) { std::cerr << "rokumasu: " << line << '\n'; }
