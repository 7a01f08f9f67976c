// The program: reads its command line, opens the game's font and window, then runs the game until the window closes.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/report.h"
#include "platform/text.h"
#include "platform/work_beside.h"
#include "window/frm_game.h"

namespace {

int Fail(const std::string& error) {
  ReportError(kSpeaker, error);
  return 1;
}

// A font or a window that could not be had for want of memory fails in ways
// that look like something else (no face found, an unknown pixel format):
// the line then says what really went wrong.
int FailToStart(const std::string& error) { return Fail(OutOfMemoryLine().value_or(error)); }

// ROKUMASU_SEED=<n> replaces the clock's seed, so that the same board draws
// can be played again (the tests of the real window do). Null when unset;
// `bad` when set to anything but a whole number that fits 32 bits.
std::optional<std::uint32_t> SeedFromEnvironment(bool& bad) {
  bad = false;
  const char* text = std::getenv("ROKUMASU_SEED");
  if (text == nullptr) return std::nullopt;
  const std::string_view digits(text);
  std::uint32_t seed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  bad = digits.empty() || error != std::errc() || end != digits.data() + digits.size();
  if (bad) return std::nullopt;
  return seed;
}

// The game's face, or the line that says why there is none.
struct OpenedFont {
  std::unique_ptr<Font> font;
  std::string error;
};

// Finding the game's face may take about as long as opening the window; the
// two are done at once where that pays (the face on a thread of its own on
// Windows; on Linux a thread costs the window's start more than the face
// takes, and the browser has none), and the face is had before the window is
// shown.
void OpenFontInto(void* opened) {
  OpenedFont& into = *static_cast<OpenedFont*>(opened);
  into.font = OpenGameFont(into.error);
}

// Opens the font and the window and plays until the window closes.
int Play(const CommandLine& command_line) {
  bool bad_seed = false;
  const std::optional<std::uint32_t> seed = SeedFromEnvironment(bad_seed);
  if (bad_seed) return Fail("ROKUMASU_SEED must be a whole number from 0 to 4294967295");
  if (const std::optional<std::string> few = TooFewFilesLine()) return Fail(*few);
  OpenedFont opened;
  WorkBeside font_opening(OpenFontInto, &opened);
  const WindowSetup setup{.caption = kWindowCaption,
                          .app_id = ROKUMASU_APP_ID,
                          .icon = MakeIcon(),
                          .width = kGameWidth,
                          .height = kGameHeight,
                          .tick_period_us = kTickPeriodUs,
                          .margin = kPalette.background,
                          .scale = command_line.options.scale};
  std::string error;
  const std::unique_ptr<Desktop> desktop = Desktop::Open(setup, error);
  // Without a face there is nothing to play, whatever the display: that is
  // said first.
  font_opening.Finish();
  if (!opened.font) return FailToStart(opened.error);
  if (!desktop) return FailToStart(error);

  EngineRandom random;
  FrmGame frm(*desktop, random, *opened.font);
  frm.Load();
  if (seed) random.Seed(*seed);  // Load seeded it from the clock
  const WindowEvents events{
      .tick = [&frm] { frm.Timer(); },
      .mouse_move = [&frm](int button, float x, float y) { frm.MouseMove(button, 0, x, y); },
      .mouse_down = [&frm](int button, float x, float y) { frm.MouseDown(button, 0, x, y); },
      .waits_for_input = [&frm] { return frm.WaitsForInput(); },
  };
  if (const std::string lost = desktop->Run(frm.PicGame, events); !lost.empty()) return Fail(lost);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  UseParentConsole();
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (command_line.action != CommandLine::Action::kPlay) return AnswerWithoutPlaying(command_line);
  PrepareToPlay();  // before the font and the window take descriptors and memory
  try {
    return Play(command_line);
  } catch (const std::bad_alloc&) {
    return Fail(OutOfMemoryLine().value_or("out of memory: too little is free to start the game"));
  }
}
