// The program's command line: the options it accepts and what they ask for.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure.h"

// What the command line asks for beyond the defaults.
struct Options {
  int scale = 0;  // picture pixels drawn as scale x scale window pixels; 0: as the desktop says
};

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kRefuse };
  Action action = Action::kPlay;
  Options options;
  Failure refusal;  // why it is refused, for kRefuse
};

// Reads argv in the GNU manner (long options, permuted arguments); stops at
// --help, --version or the first mistake. Call once: getopt keeps state.
CommandLine ParseCommandLine(int argc, char* argv[]);

// The text --help prints.
std::string HelpText();

// Answers a command line that asks for something other than play: the help
// or the version on stdout (status 0, or 1 with a line on stderr when it
// could not be written), or the refusal as the player is told why the game
// cannot start (status 2).
int AnswerWithoutPlaying(const CommandLine& line);
