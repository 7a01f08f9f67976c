// The program: reads its command line, opens the game's font and window, then runs the game until the window closes.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "app/command_line.h"
#include "app/program.h"
#include "board/screen_layout.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/report.h"
#include "platform/text.h"
#include "platform/tick_trace.h"
#include "platform/work_beside.h"
#include "window/frm_game.h"
#include "window/game_face.h"
#include "window/game_facts.h"
#include "window/icon.h"

namespace {

int Fail(const Failure& failure) {
  ReportError(kSpeaker, failure);
  return 1;
}

// A font or a window that could not be had for want of memory fails in ways
// that look like something else (no face found, an unknown pixel format):
// the line then says what really went wrong.
int FailToStart(const Failure& failure) { return Fail(OutOfMemoryOr(failure)); }

// ROKUMASU_SEED=<n> replaces the clock's seed, so that the same board draws
// can be played again (the tests of the real window do). Null when unset;
// fails when set to anything but a whole number that fits 32 bits.
Result<std::optional<std::uint32_t>> SeedFromEnvironment() {
  const char* text = std::getenv("ROKUMASU_SEED");
  if (text == nullptr) return std::optional<std::uint32_t>();
  const std::string_view digits(text);
  std::uint32_t seed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return Failure{"ROKUMASU_SEED must be a whole number from 0 to 4294967295"};
  }
  return std::optional<std::uint32_t>(seed);
}

// Finding the game's face may take about as long as opening the window; the
// two are done at once where that pays (the face on a thread of its own on
// Windows; on Linux a thread costs the window's start more than the face
// takes, and the browser has none), and the face is had before the window is
// shown.
void OpenFontInto(void* font) { *static_cast<Result<std::unique_ptr<Font>>*>(font) = OpenGameFont(); }

// Opens the font and the window and plays until the window closes.
int Play(const CommandLine& command_line) {
  const Result<std::optional<std::uint32_t>> seed = SeedFromEnvironment();
  if (!seed) return Fail(seed.Failed());
  if (const Outcome files = CanOpenEnoughFiles(); !files) return Fail(files.Failed());
  Result<std::unique_ptr<Font>> font = Failure{};  // until the work beside has opened it
  WorkBeside font_opening(OpenFontInto, &font);
  const WindowSetup setup{.caption = kWindowCaption,
                          .app_id = ROKUMASU_APP_ID,
                          .icon = MakeIcon(),
                          .width = kGameWidth,
                          .height = kGameHeight,
                          .margin = kPalette.background,
                          .scale = command_line.options.scale};
  Result<std::unique_ptr<Desktop>> desktop = Desktop::Open(setup);
  // Without a face there is nothing to play, whatever the display: that is
  // said first.
  font_opening.Finish();
  if (!font) return FailToStart(font.Failed());
  if (!desktop) return FailToStart(desktop.Failed());

  EngineRandom random;
  FrmGame frm(**desktop, random, **font);
  frm.Load();
  if (*seed) random.Seed(**seed);  // Load seeded it from the clock
  GameHandlers game{
      .tick = [&frm] { frm.Timer(); },
      .mouse_move = [&frm](int button, float x, float y) { frm.MouseMove(button, 0, x, y); },
      .mouse_down = [&frm](int button, float x, float y) { frm.MouseDown(button, 0, x, y); },
      .waits_for_input = [&frm] { return frm.WaitsForInput(); },
      .closed = [&frm] { return frm.Closed(); },
  };
  FrameLoop loop(**desktop, frm.PicGame, std::move(game), kTickPeriodUs, NowUs);
  if (const Outcome played = loop.Run(); !played) return Fail(played.Failed());
  return 0;
}

}  // namespace

// Everything the game allocates is made inside the guard, the command line's
// reading too: nothing of the game's is made before main.
int main(int argc, char* argv[]) {
  UseParentConsole();
  try {
    const CommandLine command_line = ParseCommandLine(argc, argv);
    if (command_line.action != CommandLine::Action::kPlay) return AnswerWithoutPlaying(command_line);
    PrepareToPlay();  // before the font and the window take descriptors and memory
    return Play(command_line);
  } catch (const std::bad_alloc&) {
    return Fail(OutOfMemory());
  }
}
