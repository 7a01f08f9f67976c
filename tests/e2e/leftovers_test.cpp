// What the game leaves behind once it has ended: no program it started, such as a session bus that SDL would have
// libdbus start for a display with none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "game_session.h"

namespace {

using Clock = std::chrono::steady_clock;
// A program that is ending has ended within this.
constexpr std::chrono::milliseconds kEndingTimeout{2000};
constexpr std::chrono::milliseconds kPollPeriod{20};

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
  KillProcessesWith(mark);  // what the game left, started for this test
}

}  // namespace
