// The program's command line, read with getopt_long from one table of options.
#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/echoed.h"
#include "platform/report.h"
#include "platform/window_scale.h"

namespace {

using Action = CommandLine::Action;

// Applies an option's value (null when it takes none) to the command line;
// fails with the reason when the value is refused.
using Apply = Outcome (*)(const char* value, CommandLine& line);

struct OptionEntry {
  const char* name;
  const char* value_name;  // as shown in --help; null when the option takes no value
  const char* help;
  Apply apply;
};

// --scale N: a whole number from 1 to 8.
Outcome ApplyScale(const char* value, CommandLine& line) {
  const std::string_view text(value);
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (error == std::errc() && end == text.data() + text.size() && scale >= 1 && scale <= kMaxScale) {
    line.options.scale = scale;
    return Done{};
  }
  return Failure{"--scale wants a whole number from 1 to " + std::to_string(kMaxScale) + ", not " + Echoed(text)};
}

static_assert(kMaxScale == 8, "the help text of --scale names the largest scale");
constexpr OptionEntry kOptions[] = {
    {"help", nullptr, "show this help and exit",
     [](const char*, CommandLine& line) -> Outcome {
       line.action = Action::kHelp;
       return Done{};
     }},
    {"version", nullptr, "show the version and exit",
     [](const char*, CommandLine& line) -> Outcome {
       line.action = Action::kVersion;
       return Done{};
     }},
    {"scale", "N", "enlarge the window N times, 1 to 8 (default: desktop's scale)", ApplyScale},
};

// getopt_long's value for kOptions[i]: above every character, so that it
// never reads as a short option.
constexpr int kFirstValue = 256;

// getopt_long's table of kOptions, made as the program is built: the
// command line is read without allocating.
constexpr std::array<option, std::size(kOptions) + 1> LongOptions() {
  std::array<option, std::size(kOptions) + 1> table{};
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    table[i] = {kOptions[i].name, kOptions[i].value_name ? required_argument : no_argument, nullptr,
                kFirstValue + static_cast<int>(i)};
  }
  return table;  // ended by the all-zero entry
}
constexpr auto kLongOptions = LongOptions();

const OptionEntry* OptionOf(int value) {
  const int index = value - kFirstValue;
  if (index < 0 || index >= static_cast<int>(std::size(kOptions))) return nullptr;
  return &kOptions[index];
}

// Writes `text` on stdout: status 0 when all of it was written, else 1 and
// a line saying why (stdout closed, a full disk), as a program whose output
// is lost must.
int Answer(const std::string& text, const char* what) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) return 0;
  const int why = errno;
  ReportError(kSpeaker, Failure{std::string("cannot write ") + what + " to standard output" +
                                (why != 0 ? std::string(": ") + std::strerror(why) : std::string())});
  return 1;
}

CommandLine Refused(std::string why) {
  return {.action = Action::kRefuse, .options = {}, .refusal = Failure{std::move(why)}};
}

// The reason for getopt_long's '?' or ':' about the word argv[optind - 1].
std::string Mistake(int result, const char* word) {
  const OptionEntry* entry = OptionOf(optopt);
  if (result == ':' && entry) return "option '--" + std::string(entry->name) + "' needs a value";
  if (entry) return "option '--" + std::string(entry->name) + "' takes no value";
  if (optopt != 0) return "unknown option " + Echoed("-" + std::string(1, static_cast<char>(optopt)));
  return "unknown option " + Echoed(word);
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  opterr = 0;  // the messages are ours
  int result = 0;
  while ((result = getopt_long(argc, argv, ":", kLongOptions.data(), nullptr)) != -1) {
    const OptionEntry* entry = OptionOf(result);
    if (!entry) return Refused(Mistake(result, argv[optind - 1]));
    if (Outcome applied = entry->apply(optarg, line); !applied) return Refused(applied.Why());
    if (line.action != Action::kPlay) return line;
  }
  if (optind < argc) return Refused("unexpected argument " + Echoed(argv[optind]));
  return line;
}

std::string HelpText() {
  std::string text =
      "Usage: rokumasu [OPTION]...\n"
      "ロクマス: a number puzzle on a 6 x 6 board, played with the mouse.\n"
      "\n";
  for (const OptionEntry& entry : kOptions) {
    std::string usage = "  --" + std::string(entry.name);
    if (entry.value_name) usage += " " + std::string(entry.value_name);
    usage.resize(std::max<std::size_t>(usage.size() + 2, 16), ' ');
    text += usage + entry.help + "\n";
  }
  text +=
      "\n"
      "ROKUMASU_SEED=N (0 to 4294967295) makes the game draw the same numbers again.\n"
      "How to play: 'man rokumasu' once the game is installed (man comes in man-db);\n"
      "in the source tree, README.md or 'man -l data/rokumasu.6.in'.\n";
  return text;
}

int AnswerWithoutPlaying(const CommandLine& line) {
  switch (line.action) {
    case Action::kHelp:
      return Answer(HelpText(), "the help");
    case Action::kVersion:
      return Answer("rokumasu " ROKUMASU_VERSION "\n", "the version");
    case Action::kRefuse:
    case Action::kPlay:
      break;
  }
  ReportError(kSpeaker, Failure{line.refusal.line + " (see 'rokumasu --help')"});
  return 2;
}
