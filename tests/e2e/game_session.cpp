// Starting the game on its own X server, watching its window and moving the pointer.
#include "game_session.h"

#include <png.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "window/frm_game.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kConnectTimeout{5000};
// The first start on a machine may have to build the font cache.
constexpr std::chrono::milliseconds kWindowTimeout{15000};
constexpr std::chrono::milliseconds kCommandTimeout{5000};
constexpr std::chrono::milliseconds kPollPeriod{15};
constexpr char kCaption[] = "ロクマス";

bool SavePng(const Surface& shot, const std::string& path) {
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(shot.Width()) * static_cast<std::size_t>(shot.Height()) * 3);
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const Color c = shot.Pixel(x, y);
      rgb.insert(rgb.end(), {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shot.Width());
  image.height = static_cast<png_uint_32>(shot.Height());
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The seed of the game's draws: ROKUMASU_SEED when the test is run with it,
// so that a failure can be played again, or a fresh one.
std::string GameSeed() {
  const char* given = std::getenv("ROKUMASU_SEED");
  return given && *given ? given : std::to_string(std::random_device{}());
}

const char* ModeName(GameMode mode) { return mode == GameMode::Endless ? "HITASURA" : "PUZZLE"; }

}  // namespace

GameSession::~GameSession() {
  // The connection goes first, so that nothing waits on a server that is gone.
  x_.reset();
  game_.reset();
  window_manager_.reset();
  screen_.reset();
}

::testing::AssertionResult GameSession::Launch(std::optional<std::uint32_t> seed_wanted) {
  LaunchOptions options;
  options.seed = seed_wanted;
  return Launch(options);
}

::testing::AssertionResult GameSession::Launch(const LaunchOptions& options) {
  if (::testing::AssertionResult started = StartScreen(options); !started) return started;
  return LaunchGame(options);
}

::testing::AssertionResult GameSession::StartScreen(const LaunchOptions& options) {
  std::string error;
  screen_ = std::make_unique<VirtualScreen>(error, options.screen);
  if (screen_->Name().empty()) return ::testing::AssertionFailure() << "no X server: " << error;
  x_ = std::make_unique<XClient>(screen_->Name(), kConnectTimeout);
  if (!x_->Connected()) return ::testing::AssertionFailure() << "cannot connect to " << screen_->Name();
  if (options.openbox) {
    if (::testing::AssertionResult started = StartOpenbox(); !started) return started;
  }
  for (const std::vector<std::string>& command : options.before_game) {
    const std::optional<ExitStatus> end = RunCommand(command, EnvironmentFor(screen_->Name()), kCommandTimeout);
    if (!end || !end->ExitedWithZero())
      return ::testing::AssertionFailure() << command.front() << ": " << (end ? end->Describe() : "did not end");
  }
  return ::testing::AssertionSuccess();
}

// Starts openbox with its default settings and waits until it manages the
// screen.
::testing::AssertionResult GameSession::StartOpenbox() {
  window_manager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                   EnvironmentFor(screen_->Name()), -1, Output::Discarded);
  if (!window_manager_->Started()) return ::testing::AssertionFailure() << "cannot start openbox";
  const Clock::time_point deadline = Clock::now() + kWindowTimeout;
  while (Clock::now() < deadline) {
    if (x_->WindowManagerRuns()) return ::testing::AssertionSuccess();
    if (const std::optional<ExitStatus> end = window_manager_->EndedYet())
      return ::testing::AssertionFailure() << "openbox ended at once: " << end->Describe() << "; is it installed?";
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "openbox did not take the screen within " << kWindowTimeout.count() << " ms";
}

::testing::AssertionResult GameSession::LaunchGame(const LaunchOptions& options) {
  std::vector<std::string> env = EnvironmentFor(screen_->Name());
  const std::string seed = options.seed ? std::to_string(*options.seed) : GameSeed();
  SetVariable(env, "ROKUMASU_SEED", seed);
  std::cout << "The game draws from ROKUMASU_SEED=" << seed << std::endl;  // before anything the game says
  // The program, or the command that runs it (wine and its prefix first).
  const std::vector<std::string> program{ROKUMASU_GAME};
  std::vector<std::string> command = program;
  if (!options.tick_trace_file.empty()) {
    SetVariable(env, "ROKUMASU_TICK_TRACE", "1");
    command = {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", options.tick_trace_file};
    command.insert(command.end(), program.begin(), program.end());
  }
  game_ = std::make_unique<ChildProcess>(command, env);
  if (!game_->Started()) return ::testing::AssertionFailure() << "cannot start " << program.back();
  if (::testing::AssertionResult found = FindWindow(); !found) return found;
  // A window partly off the screen cannot be read back.
  return options.picture_readable ? WaitUntilShown(ShowsTitleScreen) : ::testing::AssertionSuccess();
}

::testing::AssertionResult GameSession::FindWindow() {
  const Clock::time_point deadline = Clock::now() + kWindowTimeout;
  while (Clock::now() < deadline) {
    window_ = x_->FindViewableWindow(kCaption);
    if (window_) return ::testing::AssertionSuccess();
    if (const std::optional<ExitStatus> end = game_->EndedYet())
      return ::testing::AssertionFailure() << "the game ended before showing its window: " << end->Describe();
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "no window named " << kCaption << " within " << kWindowTimeout.count()
                                       << " ms";
}

::testing::AssertionResult GameSession::WaitUntilShown(const PictureCheck& check, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::string missed = "the window could not be read";
  for (;;) {
    if (std::optional<Surface> shot = x_->Capture(window_)) {
      picture_ = std::move(*shot);
      if (picture_.Width() != kGameWidth || picture_.Height() != kGameHeight)
        return ::testing::AssertionFailure() << "the window is " << picture_.Width() << " x " << picture_.Height();
      const ::testing::AssertionResult shown = check(picture_);
      if (shown) return shown;
      missed = shown.message();
    }
    if (Clock::now() >= deadline) break;
    if (const std::optional<ExitStatus> end = game_->EndedYet())
      return ::testing::AssertionFailure() << "the game ended (" << end->Describe() << ") while waiting: " << missed;
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "not shown within " << timeout.count() << " ms: " << missed
                                       << "; the last picture is " << KeepPicture(picture_);
}

std::string GameSession::KeepPicture(const Surface& shot) const {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "rokumasu-e2e";
  if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
  for (char& ch : name) {
    if (ch == '/') ch = '-';
  }
  const std::string path = ::testing::TempDir() + name + ".png";
  return shot.Width() > 0 && SavePng(shot, path) ? path : "not kept";
}

::testing::AssertionResult GameSession::RunXdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::optional<ExitStatus> end = RunCommand(argv, EnvironmentFor(screen_->Name()), kCommandTimeout);
  if (end && end->ExitedWithZero()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "xdotool " << args.front() << ": "
                                       << (end ? end->Describe() : std::string("did not end"));
}

::testing::AssertionResult GameSession::PointAt(Point p) {
  return RunXdotool({"mousemove", "--window", std::to_string(window_), std::to_string(p.x), std::to_string(p.y)});
}

::testing::AssertionResult GameSession::PressAt(Point p, int x_button) {
  return RunXdotool({"mousemove", "--window", std::to_string(window_), std::to_string(p.x), std::to_string(p.y),
                     "click", std::to_string(x_button)});
}

::testing::AssertionResult GameSession::ChooseMenuItem(int item, int x_button) {
  if (::testing::AssertionResult moved = PointAt(OnMenuItem(item)); !moved) return moved;
  const ::testing::AssertionResult lit =
      WaitUntilShown([item](const Surface& shot) { return ShowsHighlight(shot, item); });
  if (!lit) return lit;
  return RunXdotool({"click", std::to_string(x_button)});
}

::testing::AssertionResult GameSession::StartGame(GameMode mode, int x_button) {
  if (::testing::AssertionResult chosen = ChooseMenuItem(static_cast<int>(mode), x_button); !chosen) return chosen;
  return WaitUntilShown([mode](const Surface& shot) { return ShowsModeName(shot, ModeName(mode)); });
}
