// Starting, signalling, waiting for and killing the programs the tests run.
#include "child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollPeriod{5};
constexpr std::chrono::milliseconds kStopTimeout{1000};

bool IsDisplayChoice(const char* entry) {
  for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  }
  return false;
}

// Pointers into `strings` ending with a null, as exec wants them; built
// before fork, since the child may only call async-signal-safe functions.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// In the child, between fork and exec.
[[noreturn]] void BecomeProgram(char** argv, char** envp, int inherited_fd, int output_fd, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the test process is already gone
  setpgid(0, 0);  // a group of its own, so that what it starts is stopped with it
  if (output_fd >= 0) {
    dup2(output_fd, STDOUT_FILENO);
    dup2(output_fd, STDERR_FILENO);
  }
  // The stop signals act as they would for a program started from a desktop.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  if (inherited_fd >= 0) {
    const int flags = fcntl(inherited_fd, F_GETFD);
    fcntl(inherited_fd, F_SETFD, flags & ~FD_CLOEXEC);
  }
  execvpe(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

std::vector<std::string> EnvironmentWithoutDisplay() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (!IsDisplayChoice(*e)) env.emplace_back(*e);
  }
  // With no session bus named, a program that asks for one (SDL does, and
  // so do window managers) has libdbus start one for the X server, which
  // outlives the test's server: hundreds of them after a run of the tests.
  // The game uses none of what the bus offers.
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) env.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  return env;
}

std::vector<std::string> EnvironmentFor(const std::string& display) {
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  env.push_back("DISPLAY=" + display);
  return env;
}

void SetVariable(std::vector<std::string>& env, const std::string& name, const std::string& value) {
  UnsetVariable(env, name);
  env.push_back(name + "=" + value);
}

void UnsetVariable(std::vector<std::string>& env, const std::string& name) {
  const std::string prefix = name + "=";
  std::erase_if(env, [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
}

bool ExitStatus::ExitedWithZero() const { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

std::string ExitStatus::Describe() const {
  if (WIFEXITED(wait_status)) return "exit status " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return std::string("killed by signal ") + strsignal(WTERMSIG(wait_status));
  return "wait status " + std::to_string(wait_status);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int inherited_fd,
                           Output output) {
  std::vector<char*> c_argv = CStrings(argv);
  std::vector<char*> c_env = CStrings(env);
  const int output_fd = output == Output::Discarded ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) BecomeProgram(c_argv.data(), c_env.data(), inherited_fd, output_fd, parent);
  if (pid_ > 0) setpgid(pid_, pid_);  // also here, so that the group exists once fork returns
  if (output_fd >= 0) close(output_fd);
}

// The program and whatever it started that is still in its group: a window
// manager's bar or helper, dbus-run-session's bus, wine's processes. Left
// running, they would outlive the test and its X server.
ChildProcess::~ChildProcess() {
  if (!Started()) return;
  if (!EndedYet()) {
    // Asked first, so that a server can take its socket away with it.
    kill(-pid_, SIGTERM);
    if (!WaitForEnd(kStopTimeout)) {
      kill(-pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  kill(-pid_, SIGKILL);  // what it left behind in its group
}

void ChildProcess::Signal(int signal_number) const {
  if (Started() && !ended_) kill(pid_, signal_number);
}

std::optional<ExitStatus> ChildProcess::EndedYet() {
  if (!Started() || ended_) return ended_;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = ExitStatus{status};
  return ended_;
}

std::optional<ExitStatus> ChildProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!EndedYet() && Clock::now() < deadline) std::this_thread::sleep_for(kPollPeriod);
  return EndedYet();
}

std::optional<ExitStatus> RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                     std::chrono::milliseconds timeout) {
  ChildProcess command(argv, env);
  return command.WaitForEnd(timeout);
}

std::vector<std::string> WithStderrTo(const std::string& path, const std::vector<std::string>& argv) {
  std::vector<std::string> command{"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", path};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::vector<std::string> ProcessesWith(const std::string& entry) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* e = readdir(proc)) {
    const std::string pid = e->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream variables("/proc/" + pid + "/environ", std::ios::binary);
    bool has = false;
    for (std::string variable; !has && std::getline(variables, variable, '\0');) has = variable == entry;
    if (!has) continue;
    std::string name;
    std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
    found.push_back(pid + " " + name);
  }
  closedir(proc);
  return found;
}

void KillProcessesWith(const std::string& entry) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (std::vector<std::string> left = ProcessesWith(entry); !left.empty(); left = ProcessesWith(entry)) {
    for (const std::string& p : left) kill(std::stoi(p), SIGKILL);
    if (std::chrono::steady_clock::now() > deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
