// A waiting game flooded with pointer input far faster than any device sends it, on a core it shares with two
// busy loops: every tick still comes on time, memory stays where it was, and SIGTERM ends the game at once.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "game_session.h"
#include "pointer_flood.h"
#include "traced_ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Moves across the board and the two mode items, and after every four moves
// a press and release of each of the five buttons in turn (the title's quit
// item, should a game end meanwhile, is never under the pointer).
constexpr int kEventsPerSecond = 12000;
constexpr std::chrono::seconds kFlood{3};
constexpr Rect kFloodArea{16, 16, 400, 340};
constexpr double kTickMs = 60;
// Starved, the loop let no tick through for the whole flood; on time, every
// tick comes within two periods of the one before (scripts/flood measures
// that); the bound leaves room for a loaded machine.
constexpr double kWorstGapTicks = 5;
constexpr long kMemoryBoundKb = 20 * 1024;
constexpr std::chrono::milliseconds kStopBound{300};

double SteadyMs(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The highest CPU this test may run on: the game and the busy loops share it.
int SharedCpu() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
    if (CPU_ISSET(cpu, &allowed)) return cpu;
  return 0;
}

TEST(FloodTest, AFloodOfPointerInputOnASharedCoreLetsEveryTickThroughAndSigtermEndTheGame) {
#ifdef ROKUMASU_SANITIZED
  GTEST_SKIP() << "the sanitizers' quarantine keeps freed memory and their checks slow each event";
#endif
  const std::string trace = ::testing::TempDir() + "rokumasu-flood-trace-" + std::to_string(getpid());
  GameSession game;
  LaunchOptions options;
  options.tick_trace_file = trace;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const std::string cpu = std::to_string(SharedCpu());
  const std::optional<ExitStatus> pinned = RunCommand({"taskset", "-p", "-c", cpu, std::to_string(game.Game().Pid())},
                                                      EnvironmentWithoutDisplay(), std::chrono::seconds(5));
  ASSERT_TRUE(pinned && pinned->ExitedWithZero()) << "taskset";
  ChildProcess busy1({"taskset", "-c", cpu, "sh", "-c", "while :; do :; done"}, EnvironmentWithoutDisplay());
  ChildProcess busy2({"taskset", "-c", cpu, "sh", "-c", "while :; do :; done"}, EnvironmentWithoutDisplay());
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  const long memory_before = ResidentKb(game.Game().Pid());

  const Clock::time_point from = Clock::now();
  ASSERT_GT(FloodPointer(game.DisplayName(), at->x + kFloodArea.x0, at->y + kFloodArea.y0, at->x + kFloodArea.x1,
                         at->y + kFloodArea.y1, kEventsPerSecond, kFlood),
            0);
  const Clock::time_point to = Clock::now();
  const long memory_after = ResidentKb(game.Game().Pid());
  double last = SteadyMs(from), worst = 0;
  for (const TracedTick& traced : TracedTicks(trace)) {
    const double tick = traced.delivered_ms;
    if (tick < SteadyMs(from) || tick > SteadyMs(to)) continue;
    worst = std::max(worst, tick - last);
    last = tick;
  }
  worst = std::max(worst, SteadyMs(to) - last);
  EXPECT_LE(worst, kWorstGapTicks * kTickMs) << "ticks starved by the input";
  EXPECT_LE(memory_after - memory_before, kMemoryBoundKb) << "kB more memory after the flood";
  game.Game().Signal(SIGTERM);
  const std::optional<ExitStatus> end = game.Game().WaitForEnd(kStopBound);
  EXPECT_TRUE(end) << "SIGTERM not acted on within " << kStopBound.count() << " ms of the flood's end";
  if (end) {
    EXPECT_TRUE(end->ExitedWithZero()) << end->Describe();
  }
  std::remove(trace.c_str());
}

}  // namespace
