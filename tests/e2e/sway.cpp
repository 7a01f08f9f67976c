// Starting sway headless for one test, reading its output and pointing at it.
#include "sway.h"

#include <png.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "compositor.h"

namespace {

using Clock = std::chrono::steady_clock;
// Start makes a runtime directory, writes sway's config there, then starts sway, the pointer
// device and, if asked, the way into Xwayland, each step needing the one before. Progress is read
// from files that appear in that directory: the two sockets, the pointer's marker and the X
// display's name. A failed start drops both children and clears socket_, which Running() goes by.
// Afterwards each command is a short run of swaymsg and each screenshot a run of grim, as clients
// of this sway.
constexpr std::chrono::milliseconds kStartTimeout{15000};
constexpr std::chrono::milliseconds kCommandTimeout{5000};
constexpr std::chrono::milliseconds kPollPeriod{20};
// nobody and nogroup, whom sway runs as when the tests run as root.
constexpr char kNobody[] = "65534";

// An unreadable directory gives an empty name, just as one without a match does. A Wayland socket
// such as wayland-1 has wayland-1.lock beside it, which the prefix alone would also match.
std::string FileNamed(const std::filesystem::path& dir, const std::string& prefix) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && !name.ends_with(".lock")) return name;
  }
  return "";
}

std::optional<Surface> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  // A row stride of 0 means rows packed without gaps, which the index y * width + x below relies
  // on.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
  Surface shot(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < shot.Height(); ++y) {
    Color* row = shot.MutableRow(y);
    // The mask drops the alpha byte: 0xFF102030 becomes 0x102030.
    for (int x = 0; x < shot.Width(); ++x) row[x] = pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF;
  }
  return shot;
}

}  // namespace

Sway::Sway(std::string& error, ScreenShape shape, bool xwayland) {
  if (!Start(shape, xwayland, error)) {
    // The start can fail after the socket was found, so its name is cleared too. The directory
    // stays until the destructor, which runs for a failed start as well.
    pointer_.reset();
    sway_.reset();
    socket_.clear();
  }
}

Sway::~Sway() {
  // The pointer device is a client of sway and goes first; the directory both use goes last.
  // Errors in removing it are ignored, as a destructor must not throw.
  pointer_.reset();
  sway_.reset();
  std::error_code ignored;
  if (!runtime_dir_.empty()) std::filesystem::remove_all(runtime_dir_, ignored);
}

bool Sway::Start(const ScreenShape& shape, bool xwayland, std::string& error) {
  runtime_dir_ = MakeRuntimeDir();
  const bool as_root = geteuid() == 0;
  // The numbers are those of kNobody and must change together with it: sway, running under that
  // id, needs to own its runtime directory.
  if (runtime_dir_.empty() || (as_root && chown(runtime_dir_.c_str(), 65534, 65534) != 0)) {
    error = "cannot make a runtime directory for sway";
    return false;
  }
  WriteBlankCursorTheme(runtime_dir_ / "icons");
  // The temporary stream closes at the end of its statement, so the config is complete on disk
  // before sway starts.
  const std::filesystem::path config = runtime_dir_ / "config";
  // sway's own pointer, which Xwayland's windows show too, is the transparent one.
  std::ofstream(config) << "output HEADLESS-1 resolution " << shape.width << "x" << shape.height << "\n"
                        << "xwayland " << (xwayland ? "enable" : "disable") << "\n"
                        << "seat seat0 xcursor_theme " << kBlankCursorTheme << "\n";
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  // With these three, sway finds its sockets' place, home and settings in the test's own
  // directory, not in the user's.
  SetVariable(env, "XDG_RUNTIME_DIR", runtime_dir_.string());
  SetVariable(env, "HOME", runtime_dir_.string());
  SetVariable(env, "XDG_CONFIG_HOME", runtime_dir_.string());
  // No graphics hardware or input device is needed: the output is virtual, pixman draws on the
  // processor, and sway may start without any input device.
  SetVariable(env, "WLR_BACKENDS", "headless");
  SetVariable(env, "WLR_RENDERER", "pixman");
  SetVariable(env, "WLR_LIBINPUT_NO_DEVICES", "1");
  UseBlankCursorTheme(env, runtime_dir_ / "icons");
  std::vector<std::string> command{"sway", "-c", config.string()};
  if (as_root) {
    // setpriv replaces itself with sway, so sway_ watches sway itself and not a wrapper.
    command.insert(command.begin(),
                   {"setpriv", std::string("--reuid=") + kNobody, std::string("--regid=") + kNobody, "--clear-groups"});
  }
  sway_ = std::make_unique<ChildProcess>(command, env, -1, Output::Discarded);
  const Clock::time_point deadline = Clock::now() + kStartTimeout;
  // Clients need the Wayland socket and swaymsg the IPC one, so both must be there. The child's
  // end is looked at before the deadline, so a sway that cannot start is reported at once and not
  // after 15 seconds.
  while (socket_.empty() || IpcSocket().empty()) {
    if (const std::optional<ExitStatus> end = sway_->EndedYet()) {
      error = "sway ended at once (" + end->Describe() + "); is it installed?";
      return false;
    }
    if (Clock::now() >= deadline) {
      error = "sway made no sockets within " + std::to_string(kStartTimeout.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
    socket_ = FileNamed(runtime_dir_, "wayland-");
  }
  const std::filesystem::path ready = runtime_dir_ / "pointer-ready";
  pointer_ = std::make_unique<ChildProcess>(std::vector<std::string>{ROKUMASU_POINTER_DEVICE, ready.string()},
                                            ClientEnvironment(), -1, Output::Discarded);
  // The deadline is still the one set for the sockets: if sway took 4 seconds, 11 are left here.
  while (!std::filesystem::exists(ready)) {
    if (const std::optional<ExitStatus> end = pointer_->EndedYet()) {
      error = "the pointer device ended at once (" + end->Describe() + ")";
      return false;
    }
    if (Clock::now() >= deadline) {
      error = "sway took no pointer device within " + std::to_string(kStartTimeout.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  // This comes last because OpenXwayland sends a command, which needs the IPC socket.
  return !xwayland || OpenXwayland(error);
}

// sway starts its X server for the first X client, and lets in only clients
// of sway's own user: nobody, when the tests run as root. So a client that
// sway starts lets in this process's user, and writes down the display's
// name, which only sway's children are told (in DISPLAY).
bool Sway::OpenXwayland(std::string& error) {
  const passwd* user = getpwuid(geteuid());
  if (!user) {
    error = "this process's user has no name to let into sway's X server";
    return false;
  }
  // The name is written to a .part file and then moved, so that once `named` exists it is
  // complete. If any step of the script fails, `refused` appears instead and ends the wait early.
  const std::string named = (runtime_dir_ / "x-display").string(), refused = (runtime_dir_ / "x-refused").string();
  const std::string said = (runtime_dir_ / "x-said").string();
  // sway hands what follows exec to sh as it is, quotes and all.
  const std::string script = std::string("xhost +si:localuser:") + user->pw_name + " >\"" + said + "\" 2>&1" +
                             " && echo \"$DISPLAY\" >\"" + named + ".part\" && mv \"" + named + ".part\" \"" + named +
                             "\" || touch \"" + refused + "\"";
  // The single quotes keep $DISPLAY from being expanded until the inner sh runs, so the script
  // itself may hold no single quote. Success here means only that sway took the command; its
  // outcome shows in the files awaited below.
  if (::testing::AssertionResult run = Command("exec sh -c '" + script + "'"); !run) {
    error = run.message();
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kStartTimeout;
  while (!std::filesystem::exists(named)) {
    if (std::filesystem::exists(refused)) {
      std::ifstream in(said);
      error = "sway's X server did not let us in (are xwayland and xhost installed?): " +
              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return false;
    }
    if (Clock::now() >= deadline) {
      error = "sway's X server did not let us in within " + std::to_string(kStartTimeout.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  // Reading a word drops the newline that echo wrote: ":0" and a line end become ":0".
  std::ifstream(named) >> x_display_;
  if (x_display_.empty()) error = "sway's X server has no name";
  return !x_display_.empty();
}

// Looked up anew at each call, and empty until sway has made the socket.
std::string Sway::IpcSocket() const {
  const std::string name = FileNamed(runtime_dir_, "sway-ipc.");
  return name.empty() ? "" : (runtime_dir_ / name).string();
}

std::vector<std::string> Sway::ClientEnvironment() const { return WaylandClientEnvironment(runtime_dir_, socket_); }

std::vector<std::string> Sway::XClientEnvironment() const {
  if (x_display_.empty()) return {};
  // sway's clients' settings, the transparent pointer among them.
  std::vector<std::string> env = ClientEnvironment();
  std::erase_if(env, [](const std::string& entry) { return entry.starts_with("WAYLAND_DISPLAY="); });
  SetVariable(env, "DISPLAY", x_display_);
  return env;
}

::testing::AssertionResult Sway::Command(const std::string& command) {
  // In the sh call below, the word after the script becomes $0, the file for the output, and the
  // rest "$@". The command thus reaches swaymsg as one argument, its quotes and spaces untouched
  // by this shell. Each call overwrites the file.
  const std::string said = (runtime_dir_ / "swaymsg-said").string();
  const std::optional<ExitStatus> end =
      RunCommand({"/bin/sh", "-c", "exec \"$@\" >\"$0\" 2>&1", said, "swaymsg", "-s", IpcSocket(), command},
                 ClientEnvironment(), kCommandTimeout);
  if (end && end->ExitedWithZero()) return ::testing::AssertionSuccess();
  std::ifstream in(said);
  const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ::testing::AssertionFailure() << "sway did not carry out '" << command
                                       << "': " << (end ? end->Describe() : std::string("swaymsg did not end")) << ": "
                                       << answer;
}

std::optional<Surface> Sway::Screenshot() {
  const std::string path = (runtime_dir_ / "output.png").string();
  const std::optional<ExitStatus> end = RunCommand({"grim", path}, ClientEnvironment(), kCommandTimeout);
  // The path is the same for every screenshot, so a failed grim must end here, or an earlier
  // picture could be read as the present one.
  if (!end || !end->ExitedWithZero()) return std::nullopt;
  return ReadPng(path);
}

::testing::AssertionResult Sway::PointAt(Point p) {
  return Command("seat seat0 cursor set " + std::to_string(p.x) + " " + std::to_string(p.y));
}

::testing::AssertionResult Sway::Click(int x_button) {
  const std::string button = "button" + std::to_string(x_button);
  // A press that sway did not carry out is reported without a release after it.
  if (::testing::AssertionResult pressed = Command("seat seat0 cursor press " + button); !pressed) return pressed;
  return Command("seat seat0 cursor release " + button);
}
