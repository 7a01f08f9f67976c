// Starting the game on its own X server, watching its window and moving the pointer.
#include "game_session.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

::testing::AssertionResult SendCloseMessage(GameSession& game) {
  if (game.X().RequestClose(game.Window())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the close message could not be sent";
}

// The decorations' title bar runs along the picture's top, its close button
// at the right end.
::testing::AssertionResult PressFramesCloseButton(GameSession& game) {
  return game.PressAt(Point{kGameWidth - 14, -14}, 1);
}

}  // namespace

const Desktop kXDesktop{"X", false, SendCloseMessage, true};
const Desktop kWaylandDesktop{"Wayland", true, PressFramesCloseButton, true};
const Desktop kWineDesktop{"Wine", false, SendCloseMessage, false};

GameSession::~GameSession() {
  // The connection goes first, so that nothing waits on a server that is gone.
  x_.reset();
  game_.reset();
  window_manager_.reset();
  screen_.reset();
  compositor_.reset();
}

const std::string& GameSession::DisplayName() const {
  return compositor_ ? compositor_->XDisplayName() : screen_->Name();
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
  if (options.wayland) {
    compositor_ = std::make_unique<Compositor>(error, options.screen, options.output_scale);
    if (compositor_->XDisplayName().empty()) return ::testing::AssertionFailure() << "no compositor: " << error;
  } else {
    screen_ = std::make_unique<VirtualScreen>(error, options.screen);
    if (screen_->Name().empty()) return ::testing::AssertionFailure() << "no X server: " << error;
  }
  x_ = std::make_unique<XClient>(DisplayName(), kConnectTimeout);
  if (!x_->Connected()) return ::testing::AssertionFailure() << "cannot connect to " << DisplayName();
  if (options.openbox) {
    if (::testing::AssertionResult started = StartOpenbox(); !started) return started;
  }
  std::vector<std::vector<std::string>> commands = options.before_game;
  // The resources as a desktop's settings daemon loads them.
  if (!options.x_resources.empty())
    commands.push_back({"sh", "-c", "printf '%s\\n' \"$0\" | xrdb -nocpp -load -", options.x_resources});
  for (const std::vector<std::string>& command : commands) {
    const std::optional<ExitStatus> end = RunCommand(command, EnvironmentFor(DisplayName()), kCommandTimeout);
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
  std::vector<std::string> env = compositor_ ? compositor_->ClientEnvironment() : EnvironmentFor(DisplayName());
  const std::string seed = options.seed ? std::to_string(*options.seed) : GameSeed();
  SetVariable(env, "ROKUMASU_SEED", seed);
  std::cout << "The game draws from ROKUMASU_SEED=" << seed << std::endl;  // before anything the game says
  const std::vector<std::string>& program = Tested().command;
  std::vector<std::string> command = program;
  command.insert(command.end(), options.args.begin(), options.args.end());
  if (!options.tick_trace_file.empty()) {
    SetVariable(env, "ROKUMASU_TICK_TRACE", "1");
    command = WithStderrTo(options.tick_trace_file, command);
  }
  if (!options.streams.empty())
    command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$@\" " + options.streams, "sh"});
  for (const std::string& variable : options.environment) {
    const std::size_t equals = variable.find('=');
    SetVariable(env, variable.substr(0, equals), variable.substr(equals + 1));
  }
  game_ = std::make_unique<ChildProcess>(command, env, options.inherited_fd);
  if (!game_->Started()) return ::testing::AssertionFailure() << "cannot start " << program.back();
  scale_ = options.scale;
  if (::testing::AssertionResult found = compositor_ ? FindPictureOnOutput() : FindWindow(); !found) return found;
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

// The game's picture is the one area of the compositor's output in the
// background colour (the title screen's edges are all background): found
// once it is shown in full, at the size the scale makes it.
::testing::AssertionResult GameSession::FindPictureOnOutput() {
  window_ = x_->Root();
  const Clock::time_point deadline = Clock::now() + kWindowTimeout;
  Rect found;
  while (Clock::now() < deadline) {
    if (std::optional<Surface> output = x_->Capture(window_)) {
      found = AreaOfColor(*output, Shade::Background);
      on_output_ = Point{found.x0, found.y0};
      if (found.x1 - found.x0 == kGameWidth * scale_ && found.y1 - found.y0 == kGameHeight * scale_)
        return PointerIntoOutput();
    }
    if (const std::optional<ExitStatus> end = game_->EndedYet())
      return ::testing::AssertionFailure() << "the game ended before showing its window: " << end->Describe();
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "no picture of the game on the compositor's output within "
                                       << kWindowTimeout.count() << " ms (the background colour spans "
                                       << found.x1 - found.x0 << " x " << found.y1 - found.y0 << ")";
}

// Brings the pointer into the compositor's output from outside it, over
// the picture's top-left corner.
::testing::AssertionResult GameSession::PointerIntoOutput() {
  const Point off = compositor_->OffOutput();
  if (::testing::AssertionResult out = RunXdotool({"mousemove", std::to_string(off.x), std::to_string(off.y)}); !out)
    return out;
  return PointAt(Point{0, 0});
}

// The picture as the screen shows it, read back to one pixel per picture
// pixel; nothing while it cannot be read, and `missed` says what is wrong
// with it when it is not the picture at its scale.
std::optional<Surface> GameSession::CaptureScreen(std::string& missed) {
  std::optional<Surface> shot = x_->Capture(window_);
  if (!shot) return std::nullopt;
  if (compositor_)
    shot = Crop(*shot, Rect{on_output_.x, on_output_.y, on_output_.x + kGameWidth * scale_,
                            on_output_.y + kGameHeight * scale_});
  if (shot->Width() != kGameWidth * scale_ || shot->Height() != kGameHeight * scale_) {
    missed = "the window is " + std::to_string(shot->Width()) + " x " + std::to_string(shot->Height());
    picture_ = std::move(*shot);
    return std::nullopt;
  }
  return WholePixels(*shot, scale_, missed);
}

::testing::AssertionResult GameSession::WaitUntilShown(const PictureCheck& check, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::string missed = "the window could not be read";
  for (;;) {
    std::string wrong;
    std::optional<Surface> shot = CaptureScreen(wrong);
    if (!wrong.empty()) return ::testing::AssertionFailure() << wrong << "; the picture is " << KeepPicture(picture_);
    if (shot) {
      picture_ = std::move(*shot);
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
  const std::optional<ExitStatus> end = RunCommand(argv, EnvironmentFor(DisplayName()), kCommandTimeout);
  if (end && end->ExitedWithZero()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "xdotool " << args.front() << ": "
                                       << (end ? end->Describe() : std::string("did not end"));
}

// xdotool's move to the top-left screen pixel of picture pixel `p`.
std::vector<std::string> GameSession::MoveTo(Point p) const {
  const int x = p.x * scale_, y = p.y * scale_;
  if (compositor_) return {"mousemove", std::to_string(on_output_.x + x), std::to_string(on_output_.y + y)};
  return {"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)};
}

::testing::AssertionResult GameSession::PointAt(Point p) { return RunXdotool(MoveTo(p)); }

::testing::AssertionResult GameSession::PressAt(Point p, int x_button) {
  std::vector<std::string> args = MoveTo(p);
  args.insert(args.end(), {"click", std::to_string(x_button)});
  return RunXdotool(args);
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

::testing::AssertionResult EndsWithStatusZero(ChildProcess& program) {
  const std::chrono::milliseconds timeout = Tested().end_timeout;
  const std::optional<ExitStatus> end = program.WaitForEnd(timeout);
  if (!end) return ::testing::AssertionFailure() << "still running after " << timeout.count() << " ms";
  if (!end->ExitedWithZero()) return ::testing::AssertionFailure() << "ended with " << end->Describe();
  return ::testing::AssertionSuccess();
}
