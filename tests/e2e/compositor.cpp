// Starting weston for one test on its own X server, with a runtime directory of its own.
#include "compositor.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kStartTimeout{15000};
constexpr std::chrono::milliseconds kPollPeriod{20};

// A fresh directory only this user may enter, as XDG_RUNTIME_DIR must be.
std::filesystem::path MakeRuntimeDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rokumasu-wayland-XXXXXX").string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

std::string SocketName() {
  static int made = 0;
  return "rokumasu-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

}  // namespace

Compositor::Compositor(std::string& error, ScreenSpec spec, int scale) {
  if (!Start(spec, scale, error)) {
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

bool Compositor::Start(const ScreenSpec& spec, int scale, std::string& error) {
  screen_ = std::make_unique<VirtualScreen>(error, spec);
  if (screen_->Name().empty()) return false;
  runtime_dir_ = MakeRuntimeDir();
  if (runtime_dir_.empty()) {
    error = "cannot make a runtime directory for weston";
    return false;
  }
  socket_ = SocketName();
  std::vector<std::string> env = EnvironmentFor(screen_->Name());
  SetVariable(env, "XDG_RUNTIME_DIR", runtime_dir_.string());
  // Its software renderer draws clients' pixels as they are; no idle fade.
  weston_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--no-config",
                               "--use-pixman", "--idle-time=0", "--width=" + std::to_string(spec.width / scale),
                               "--height=" + std::to_string(spec.height / scale), "--scale=" + std::to_string(scale)},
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
  return true;
}

std::vector<std::string> Compositor::ClientEnvironment() const {
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  SetVariable(env, "XDG_RUNTIME_DIR", runtime_dir_.string());
  SetVariable(env, "WAYLAND_DISPLAY", socket_);
  return env;
}
