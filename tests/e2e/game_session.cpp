// Starting the game on its own X server, watching its window and moving the pointer.
#include "game_session.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kConnectTimeout{5000};
// The first start on a machine may have to build the font cache.
constexpr std::chrono::milliseconds kWindowTimeout{15000};
// kwin loads its plugins and a session bus first, which on a loaded machine
// has taken more than 15 s.
constexpr std::chrono::milliseconds kWindowManagerTimeout{40000};
// How long a window manager has to frame a window of ours at first; twice as
// long each time after.
constexpr std::chrono::milliseconds kFirstProbePatience{200};
constexpr std::chrono::milliseconds kCommandTimeout{5000};
// A window manager that frames a window or tells its frame late does so within this.
constexpr std::chrono::milliseconds kFramedTimeout{4000};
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

// The window manager's own way to close a window, as its close button does.
::testing::AssertionResult AskWindowManagerToClose(GameSession& game) {
  if (game.X().AskWindowManagerToClose(game.Window())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the request to close could not be sent";
}

::testing::AssertionResult AskSwayToClose(GameSession& game) {
  return game.SwayCompositor().Command(std::string("[title=\"") + kCaption + "\"] kill");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// How a window manager is started for a test: its command, its environment
// beyond the display's and the files of its settings, with {home} standing
// for a fresh home directory of its own.
struct WindowManagerStart {
  const char* name;
  std::vector<std::string> command;
  Pairs environment;
  Pairs files;  // each file's path under {home}, and its text
};

// Each with the settings a new user has, but for what would cover the game
// or load the machine: fluxbox's wallpaper (which, failing, says so in a
// window in the middle of the screen), i3's status bar (which needs a status
// program) and kwin's compositing (every frame drawn with a software GL).
const std::vector<WindowManagerStart>& WindowManagerStarts() {
  static const std::vector<WindowManagerStart> starts{
      {"openbox", {"openbox", "--sm-disable"}, {}, {}},
      {"fluxbox",
       {"fluxbox"},
       {},
       {{".fluxbox/init", "session.styleOverlay: {home}/.fluxbox/overlay\n"},
        {".fluxbox/overlay", "background: none\n"}}},
      {"i3",
       {"i3", "-c", "{home}/i3-settings"},
       {},
       {{"i3-settings", "# i3 config file (v4)\nfont pango:monospace 8\n"}}},
      {"fvwm3", {"fvwm3"}, {}, {}},
      {"kwin_x11",
       {"dbus-run-session", "kwin_x11"},
       {{"KWIN_COMPOSE", "N"}, {"XDG_RUNTIME_DIR", "{home}"}, {"QT_QPA_PLATFORM", "xcb"}},
       {}},
      // One that frames windows and says nothing of EWMH.
      {"twm", {"twm"}, {}, {}},
      {"icewm", {"icewm"}, {}, {}},
      // xfwm4 reads its settings through a session bus; without its compositor
      // and the accessibility bus GTK would start.
      {"xfwm4",
       {"dbus-run-session", "xfwm4", "--compositor=off"},
       {{"XDG_RUNTIME_DIR", "{home}"}, {"NO_AT_BRIDGE", "1"}},
       {}},
      // It tells a window's frame only some time after framing it.
      {"enlightenment",
       {"dbus-run-session", "enlightenment_start", "-profile", "standard"},
       {{"XDG_RUNTIME_DIR", "{home}"}, {"NO_AT_BRIDGE", "1"}},
       {}},
  };
  return starts;
}

std::string WithHome(std::string text, const std::string& home) {
  for (std::size_t at = text.find("{home}"); at != std::string::npos; at = text.find("{home}"))
    text.replace(at, 6, home);
  return text;
}

}  // namespace

LaunchOptions On(const TestedDesktop& desktop) {
  LaunchOptions options;
  options.wayland = desktop.wayland;
  options.sway = desktop.sway;
  options.xwayland = desktop.xwayland;
  options.window_manager = desktop.window_manager;
  return options;
}

const TestedDesktop kXDesktop{"X", false, SendCloseMessage, true};
const TestedDesktop kWaylandDesktop{"Wayland", true, PressFramesCloseButton, true};
const TestedDesktop kWineDesktop{"Wine", false, SendCloseMessage, false};
const std::vector<TestedDesktop>& LinuxDesktops() {
  static const std::vector<TestedDesktop> desktops{
      {"Openbox", false, AskWindowManagerToClose, true, "openbox"},
      {"Fluxbox", false, AskWindowManagerToClose, true, "fluxbox"},
      {"I3", false, AskWindowManagerToClose, true, "i3"},
      {"Fvwm3", false, AskWindowManagerToClose, true, "fvwm3"},
      {"KWinX11", false, AskWindowManagerToClose, true, "kwin_x11"},
      {"Twm", false, SendCloseMessage, true, "twm"},
      {"IceWM", false, AskWindowManagerToClose, true, "icewm"},
      {"Xfwm4", false, AskWindowManagerToClose, true, "xfwm4"},
      {"Sway", true, AskSwayToClose, true, nullptr, true},
      {"SwayXwayland", false, AskSwayToClose, true, nullptr, true, true},
  };
  return desktops;
}

GameSession::~GameSession() {
  // The connection goes first, so that nothing waits on a server that is gone.
  x_.reset();
  game_.reset();
  window_manager_.reset();
  if (!window_manager_home_.empty()) KillProcessesWith("ROKUMASU_E2E_WINDOW_MANAGER=" + window_manager_home_.string());
  screen_.reset();
  compositor_.reset();
  sway_.reset();
  std::error_code ignored;
  if (!window_manager_home_.empty()) std::filesystem::remove_all(window_manager_home_, ignored);
}

const std::string& GameSession::DisplayName() const {
  static const std::string kNone;
  if (sway_) return sway_->XDisplayName();  // empty unless sway runs Xwayland
  return compositor_ ? compositor_->XDisplayName() : screen_ ? screen_->Name() : kNone;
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
  if (options.sway) {
    sway_ = std::make_unique<Sway>(error, options.screen, options.xwayland);
    if (!sway_->Running()) return ::testing::AssertionFailure() << "no sway: " << error;
    if (!options.xwayland) return ::testing::AssertionSuccess();
    x_ = std::make_unique<XClient>(DisplayName(), kConnectTimeout);
    if (!x_->Connected()) return ::testing::AssertionFailure() << "cannot connect to sway's Xwayland " << DisplayName();
    return ::testing::AssertionSuccess();
  }
  if (options.wayland) {
    compositor_ = std::make_unique<Compositor>(error, options.screen, options.output_scale);
    if (compositor_->XDisplayName().empty()) return ::testing::AssertionFailure() << "no compositor: " << error;
  } else {
    screen_ = std::make_unique<VirtualScreen>(error, options.screen);
    if (screen_->Name().empty()) return ::testing::AssertionFailure() << "no X server: " << error;
  }
  x_ = std::make_unique<XClient>(DisplayName(), kConnectTimeout);
  if (!x_->Connected()) return ::testing::AssertionFailure() << "cannot connect to " << DisplayName();
  const char* window_manager = options.openbox ? "openbox" : options.window_manager;
  if (window_manager) {
    if (::testing::AssertionResult started = StartWindowManager(window_manager); !started) return started;
  }
  if (!options.scripted_window_manager.empty()) {
    ::testing::AssertionResult started = StartScriptedWindowManager(options.scripted_window_manager);
    if (!started) return started;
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

// Starts the window manager `name` and waits until it manages the screen.
::testing::AssertionResult GameSession::StartWindowManager(const std::string& name) {
  const std::vector<WindowManagerStart>& starts = WindowManagerStarts();
  const auto start = std::find_if(starts.begin(), starts.end(), [&](const auto& s) { return s.name == name; });
  if (start == starts.end()) return ::testing::AssertionFailure() << "no window manager named " << name;
  window_manager_home_ = MakeRuntimeDir();
  const std::string home = window_manager_home_.string();
  for (const auto& [path, text] : start->files) {
    std::filesystem::create_directories((window_manager_home_ / path).parent_path());
    std::ofstream(window_manager_home_ / path) << WithHome(text, home);
  }
  std::vector<std::string> env = EnvironmentFor(screen_->Name());
  SetVariable(env, "HOME", home);
  SetVariable(env, "XDG_CONFIG_HOME", home + "/.config");
  // What it starts of its own (enlightenment's daemons leave its process
  // group) is known by the home it was given, and writes its files there.
  SetVariable(env, "ROKUMASU_E2E_WINDOW_MANAGER", home);
  SetVariable(env, "TMPDIR", home);
  for (const auto& [variable, value] : start->environment) SetVariable(env, variable, WithHome(value, home));
  std::vector<std::string> command;
  for (const std::string& word : start->command) command.push_back(WithHome(word, home));
  window_manager_ = std::make_unique<ChildProcess>(command, env, -1, Output::Discarded);
  if (!window_manager_->Started()) return ::testing::AssertionFailure() << "cannot start " << name;
  // A window manager says it runs some time before it frames windows
  // (openbox 0.1 to 0.2 s), and a game started in between finds no frame to
  // fit on the screen: it manages the screen once it has framed a window of
  // ours. One mapped while it was still starting may be left unframed for
  // good (openbox), so another is mapped after a while, and a slow one is
  // given longer each time.
  const Clock::time_point deadline = Clock::now() + kWindowManagerTimeout;
  XWindow probe = 0;
  Clock::time_point probe_mapped;
  std::chrono::milliseconds patience = kFirstProbePatience;
  while (Clock::now() < deadline) {
    if (probe && Clock::now() - probe_mapped > patience) {
      x_->DestroyWindow(probe);
      probe = 0;
      patience *= 2;
    }
    if (!probe && x_->WindowManagerRuns()) {
      probe = x_->MapProbeWindow();
      probe_mapped = Clock::now();
    }
    if (probe && x_->IsFramed(probe)) {
      x_->DestroyWindow(probe);
      return ::testing::AssertionSuccess();
    }
    if (const std::optional<ExitStatus> end = window_manager_->EndedYet())
      return ::testing::AssertionFailure() << name << " ended at once: " << end->Describe() << "; is it installed?";
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << name << " did not take the screen within " << kWindowManagerTimeout.count() << " ms";
}

// The tests' own window manager frames a window at once: it manages the
// screen once it has taken it.
::testing::AssertionResult GameSession::StartScriptedWindowManager(const std::vector<std::string>& ways) {
  std::vector<std::string> command{ROKUMASU_SCRIPTED_WINDOW_MANAGER};
  command.insert(command.end(), ways.begin(), ways.end());
  window_manager_ = std::make_unique<ChildProcess>(command, EnvironmentFor(screen_->Name()), -1, Output::Discarded);
  if (!window_manager_->Started()) return ::testing::AssertionFailure() << "cannot start the scripted window manager";
  const Clock::time_point deadline = Clock::now() + kConnectTimeout;
  while (Clock::now() < deadline) {
    if (x_->WindowManagerRuns()) return ::testing::AssertionSuccess();
    if (const std::optional<ExitStatus> end = window_manager_->EndedYet())
      return ::testing::AssertionFailure() << "the scripted window manager ended at once: " << end->Describe();
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "the scripted window manager did not take the screen";
}

::testing::AssertionResult GameSession::LaunchGame(const LaunchOptions& options) {
  std::vector<std::string> env = sway_         ? (x_ ? sway_->XClientEnvironment() : sway_->ClientEnvironment())
                                 : compositor_ ? compositor_->ClientEnvironment()
                                               : EnvironmentFor(DisplayName());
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
  if (!options.streams.empty() || !options.shell.empty())
    command.insert(command.begin(), {"/bin/bash", "-c", options.shell + " exec \"$@\" " + options.streams, "bash"});
  for (const std::string& variable : options.unset) UnsetVariable(env, variable);
  for (const std::string& variable : options.environment) {
    const std::size_t equals = variable.find('=');
    SetVariable(env, variable.substr(0, equals), variable.substr(equals + 1));
  }
  game_ = std::make_unique<ChildProcess>(command, env, options.inherited_fd);
  if (!game_->Started()) return ::testing::AssertionFailure() << "cannot start " << program.back();
  scale_ = options.scale;
  // On sway's Xwayland the game's X window is found, and its picture on sway's output.
  if (!compositor_ && x_) {
    if (::testing::AssertionResult found = FindWindow(); !found) return found;
  }
  if (compositor_ || sway_) {
    if (::testing::AssertionResult found = FindPictureOnOutput(); !found) return found;
  }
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

::testing::AssertionResult GameSession::FindPictureOnOutput() {
  if (compositor_) window_ = x_->Root();
  const int width = kGameWidth * scale_, height = kGameHeight * scale_;
  const Clock::time_point deadline = Clock::now() + kWindowTimeout;
  Rect found;
  while (Clock::now() < deadline) {
    if (std::optional<Surface> output = CaptureOutput()) {
      found = AreaOfColor(*output, Shade::Background);
      const int w = found.x1 - found.x0, h = found.y1 - found.y0;
      if (w >= width && h >= height) {
        window_on_output_ = found;
        on_output_ = Point{found.x0 + (w - width) / 2, found.y0 + (h - height) / 2};
        return sway_ ? ::testing::AssertionSuccess() : PointerIntoOutput();
      }
    }
    if (const std::optional<ExitStatus> end = game_->EndedYet())
      return ::testing::AssertionFailure() << "the game ended before showing its window: " << end->Describe();
    std::this_thread::sleep_for(kPollPeriod);
  }
  return ::testing::AssertionFailure() << "no picture of the game on the compositor's output within "
                                       << kWindowTimeout.count() << " ms (the background colour spans "
                                       << found.x1 - found.x0 << " x " << found.y1 - found.y0 << ")";
}

// The whole output of the compositor, or the game's X window.
std::optional<Surface> GameSession::CaptureOutput() {
  if (sway_) return sway_->Screenshot();
  return x_->Capture(window_);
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
  std::optional<Surface> shot = CaptureOutput();
  if (!shot) return std::nullopt;
  const Point at = compositor_ || sway_ ? on_output_ : InWindow();
  if (compositor_ || sway_ || at.x != 0 || at.y != 0)
    shot = Crop(*shot, Rect{at.x, at.y, at.x + kGameWidth * scale_, at.y + kGameHeight * scale_});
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
  const Point at = InWindow();
  return {"mousemove", "--window", std::to_string(window_), std::to_string(at.x + x), std::to_string(at.y + y)};
}

Point GameSession::InWindow() const {
  if (!larger_windows_) return Point{0, 0};
  const std::optional<WindowGeometry> g = x_->GeometryOf(window_);
  if (!g || g->width < kGameWidth * scale_ || g->height < kGameHeight * scale_) return Point{0, 0};
  return Point{(g->width - kGameWidth * scale_) / 2, (g->height - kGameHeight * scale_) / 2};
}

::testing::AssertionResult GameSession::PointAt(Point p) {
  if (sway_) return sway_->PointAt(Point{on_output_.x + p.x * scale_, on_output_.y + p.y * scale_});
  return RunXdotool(MoveTo(p));
}

::testing::AssertionResult GameSession::Click(int x_button) {
  if (sway_) return sway_->Click(x_button);
  return RunXdotool({"click", std::to_string(x_button)});
}

::testing::AssertionResult GameSession::PressAt(Point p, int x_button) {
  if (sway_) {
    if (::testing::AssertionResult moved = PointAt(p); !moved) return moved;
    return Click(x_button);
  }
  std::vector<std::string> args = MoveTo(p);
  args.insert(args.end(), {"click", std::to_string(x_button)});
  return RunXdotool(args);
}

::testing::AssertionResult GameSession::ChooseMenuItem(int item, int x_button) {
  if (::testing::AssertionResult moved = PointAt(OnMenuItem(item)); !moved) return moved;
  const ::testing::AssertionResult lit =
      WaitUntilShown([item](const Surface& shot) { return ShowsHighlight(shot, item); });
  if (!lit) return lit;
  return Click(x_button);
}

::testing::AssertionResult GameSession::StartGame(GameMode mode, int x_button) {
  if (::testing::AssertionResult chosen = ChooseMenuItem(static_cast<int>(mode), x_button); !chosen) return chosen;
  return WaitUntilShown([mode](const Surface& shot) { return ShowsModeName(shot, ModeName(mode)); });
}

::testing::AssertionResult FrameIsCentred(GameSession& game) {
  const Clock::time_point deadline = Clock::now() + kFramedTimeout;
  std::optional<WindowGeometry> frame;
  for (;;) {
    frame = game.X().FramedGeometryOf(game.Window());
    if (frame && std::abs(2 * frame->x + frame->width - kScreenWidth) <= 1 &&
        std::abs(2 * frame->y + frame->height - kScreenHeight) <= 1) {
      return ::testing::AssertionSuccess();
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollPeriod);
  }
  if (!frame) return ::testing::AssertionFailure() << "the frame cannot be read";
  return ::testing::AssertionFailure() << "the frame's middle lies "
                                       << (2 * frame->x + frame->width - kScreenWidth) / 2.0 << ", "
                                       << (2 * frame->y + frame->height - kScreenHeight) / 2.0
                                       << " px from the screen's: from (" << frame->x << ", " << frame->y << "), "
                                       << frame->width << " x " << frame->height;
}

::testing::AssertionResult EndsWithStatusZero(ChildProcess& program) {
  const std::chrono::milliseconds timeout = Tested().end_timeout;
  const std::optional<ExitStatus> end = program.WaitForEnd(timeout);
  if (!end) return ::testing::AssertionFailure() << "still running after " << timeout.count() << " ms";
  if (!end->ExitedWithZero()) return ::testing::AssertionFailure() << "ended with " << end->Describe();
  return ::testing::AssertionSuccess();
}
