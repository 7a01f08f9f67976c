// Starting weston for one test on its own X server, with a runtime directory of its own.
#include "compositor.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kStartTimeout{15000};
constexpr std::chrono::milliseconds kPollPeriod{20};
constexpr int kStripBelow = 16;

// An Xcursor file of one image: a single transparent pixel.
void WriteBlankCursor(const std::filesystem::path& file) {
  constexpr std::uint32_t kImage = 0xfffd0002, kSize = 24;
  const std::array<std::uint32_t, 16> words = {
      0x72756358, 16,     0x10000, 1,                 // "Xcur", header size, version, one entry
      kImage,     kSize,  28,                         // the entry: an image of nominal size 24 at byte 28
      36,         kImage, kSize,   1, 1, 1, 0, 0, 0,  // its header: version, 1 x 1, hot spot 0,0, no delay
  };
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(words.data()), sizeof words);
  const std::uint32_t transparent = 0;
  out.write(reinterpret_cast<const char*>(&transparent), sizeof transparent);
}

std::string SocketName() {
  static int made = 0;
  return "rokumasu-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

// The sanitized game records the whole stack of each allocation here, so that
// what the libraries beneath SDL's Wayland driver still hold at exit (the
// window's decorations, their fonts) shows which library made it and is left
// out by name in tests/sanitizers/lsan.supp, while a leak of the game's own
// is reported. AddressSanitizer's quick unwinding stops at the first library
// built without frame pointers; fontconfig's reading of its nested
// configuration files puts pango's first frame 73 frames down.
void AskForWholeStacks(std::vector<std::string>& env) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string before = asan && *asan ? std::string(asan) + ":" : "";
  SetVariable(env, "ASAN_OPTIONS", before + "fast_unwind_on_malloc=0:malloc_context_size=128");
}

}  // namespace

std::filesystem::path MakeRuntimeDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rokumasu-wayland-XXXXXX").string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void WriteBlankCursorTheme(const std::filesystem::path& icons) {
  const std::filesystem::path cursors = icons / kBlankCursorTheme / "cursors";
  std::filesystem::create_directories(cursors);
  for (const char* name : {"left_ptr", "default", "arrow", "hand1", "hand2", "pointer"})
    WriteBlankCursor(cursors / name);
}

void UseBlankCursorTheme(std::vector<std::string>& env, const std::filesystem::path& icons) {
  SetVariable(env, "XCURSOR_PATH", icons.string());
  SetVariable(env, "XCURSOR_THEME", kBlankCursorTheme);
}

std::vector<std::string> WaylandClientEnvironment(const std::filesystem::path& runtime_dir, const std::string& socket) {
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  SetVariable(env, "XDG_RUNTIME_DIR", runtime_dir.string());
  SetVariable(env, "WAYLAND_DISPLAY", socket);
  UseBlankCursorTheme(env, runtime_dir / "icons");
  AskForWholeStacks(env);
  return env;
}

Compositor::Compositor(std::string& error, ScreenShape shape, int scale) {
  if (!Start(shape, scale, error)) {
    weston_.reset();
    x_name_.clear();
  }
}

Compositor::~Compositor() {
  weston_.reset();  // it takes its socket away with it
  screen_.reset();
  std::error_code ignored;
  if (!runtime_dir_.empty()) std::filesystem::remove_all(runtime_dir_, ignored);
}

bool Compositor::Start(const ScreenShape& shape, int scale, std::string& error) {
  ScreenShape with_strip = shape;
  with_strip.height += kStripBelow;
  screen_ = std::make_unique<VirtualScreen>(error, with_strip);
  if (screen_->Name().empty()) return false;
  runtime_dir_ = MakeRuntimeDir();
  if (runtime_dir_.empty()) {
    error = "cannot make a runtime directory for weston";
    return false;
  }
  WriteBlankCursorTheme(runtime_dir_ / "icons");
  socket_ = SocketName();
  std::vector<std::string> env = EnvironmentFor(screen_->Name());
  SetVariable(env, "XDG_RUNTIME_DIR", runtime_dir_.string());
  // Its software renderer draws clients' pixels as they are; no idle fade.
  weston_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--no-config",
                               "--use-pixman", "--idle-time=0", "--width=" + std::to_string(shape.width / scale),
                               "--height=" + std::to_string(shape.height / scale), "--scale=" + std::to_string(scale)},
      env, -1, Output::Discarded);
  const Clock::time_point deadline = Clock::now() + kStartTimeout;
  while (!std::filesystem::exists(runtime_dir_ / socket_)) {
    if (const std::optional<ExitStatus> end = weston_->EndedYet()) {
      error = "weston ended at once (" + end->Describe() + "); is it installed?";
      return false;
    }
    if (Clock::now() >= deadline) {
      error = "weston made no socket within " + std::to_string(kStartTimeout.count()) + " ms";
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  x_name_ = screen_->Name();
  off_output_ = Point{shape.width / 2, shape.height + kStripBelow / 2};
  return true;
}

std::vector<std::string> Compositor::ClientEnvironment() const {
  return WaylandClientEnvironment(runtime_dir_, socket_);
}
