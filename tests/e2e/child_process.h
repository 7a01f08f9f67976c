// Programs the tests start: the X server, the game and the pointer tool; each
// is killed when its owner goes, and also when the test process dies.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The environment of this process without the variables that choose a
// screen to show windows on, and with no session bus unless it has one.
std::vector<std::string> EnvironmentWithoutDisplay();
// The same with DISPLAY set to `display`.
std::vector<std::string> EnvironmentFor(const std::string& display);
// Sets `name` to `value` in `env`, in place of any value it had.
void SetVariable(std::vector<std::string>& env, const std::string& name, const std::string& value);
// Takes `name` out of `env`.
void UnsetVariable(std::vector<std::string>& env, const std::string& name);

// How a program ended, as waitpid reports it.
struct ExitStatus {
  int wait_status = 0;
  bool ExitedWithZero() const;
  std::string Describe() const;
};

enum class Output { Shown, Discarded };

class ChildProcess {
 public:
  // Starts argv[0] (looked up in PATH) with `argv` and `env`. `inherited_fd`,
  // when not negative, stays open in the child under the same number.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int inherited_fd = -1,
               Output output = Output::Shown);
  // Stops the program if it still runs, killing it if it does not stop
  // within a second, and reaps it; then kills what it started that is still
  // in its process group.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  void Signal(int signal_number) const;
  // The program's end if it has ended by now; it is reaped then.
  std::optional<ExitStatus> EndedYet();
  // Polls until the program has ended, up to `timeout`.
  std::optional<ExitStatus> WaitForEnd(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> ended_;
};

// `argv` run by the shell with its stderr going to the file at `path`, for
// a test that reads what a program said.
std::vector<std::string> WithStderrTo(const std::string& path, const std::vector<std::string>& argv);

// The processes whose environment holds `entry` (NAME=value), as "pid
// name": a program given it and all that it started, which inherit it, even
// those that left its process group (a daemon's setsid).
std::vector<std::string> ProcessesWith(const std::string& entry);

// Kills the processes ProcessesWith(`entry`) finds and waits, up to a
// second, until none is left.
void KillProcessesWith(const std::string& entry);

// Runs a short command to its end, killing it after `timeout`; its exit
// status, or nothing when it had to be killed.
std::optional<ExitStatus> RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                     std::chrono::milliseconds timeout);
