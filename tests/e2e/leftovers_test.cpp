// What the game leaves behind once it has ended: no program it started, such as a session bus that SDL would have
// libdbus start for a display with none.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game_session.h"

namespace {

using Clock = std::chrono::steady_clock;
// A program that is ending has ended within this.
constexpr std::chrono::milliseconds kEndingTimeout{2000};
constexpr std::chrono::milliseconds kPollPeriod{20};

// The processes whose environment holds `entry` (NAME=value), by id and name:
// the program given it and all that it started, which inherit it.
std::vector<std::string> ProcessesWith(const std::string& entry) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* e = readdir(proc)) {
    const std::string pid = e->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environ("/proc/" + pid + "/environ", std::ios::binary);
    bool has = false;
    for (std::string variable; !has && std::getline(environ, variable, '\0');) has = variable == entry;
    if (!has) continue;
    std::string name;
    std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
    found.push_back(pid + " " + name);
  }
  closedir(proc);
  return found;
}

std::string Listed(const std::vector<std::string>& processes) {
  std::string text;
  for (const std::string& p : processes) text += (text.empty() ? "" : ", ") + p;
  return text;
}

// On a display with no session bus (none named, none in XDG_RUNTIME_DIR),
// the game plays and ends with nothing of its own still running.
TEST(LeftoversTest, NothingTheGameStartedOutlivesIt) {
  const std::string mark =
      "ROKUMASU_E2E_MARK=" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
  GameSession game;
  LaunchOptions options;
  options.unset = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  options.environment = {mark};
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  game.Game().Signal(SIGTERM);
  ASSERT_TRUE(EndsWithStatusZero(game.Game()));
  const Clock::time_point deadline = Clock::now() + kEndingTimeout;
  std::vector<std::string> left = ProcessesWith(mark);
  while (!left.empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollPeriod);
    left = ProcessesWith(mark);
  }
  EXPECT_TRUE(left.empty()) << "still running after the game: " << Listed(left);
  for (const std::string& p : left) kill(std::stoi(p), SIGTERM);  // what the game left, started for this test
}

}  // namespace
