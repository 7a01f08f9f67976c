// Tests when the 60 ms frame tick falls due, driving the rule with a fake clock as the desktop's frame loop does.
#include "platform/tick_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "window/frm_game.h"

namespace {

constexpr std::int64_t kMs = 1000;

struct Tick {
  std::int64_t due = 0;
  std::int64_t delivered = 0;
};

using PerTick = std::function<std::int64_t(int tick)>;

// The frame loop on a fake clock that starts at 0 with the first tick due a
// period later. It waits for each tick and wakes `late(k)` µs after it falls
// due, or delivers it at once when a handler has already run past it; the
// tick's handler then runs for `runs(k)` µs.
std::vector<Tick> RunLoop(int ticks, const PerTick& late, const PerTick& runs) {
  std::vector<Tick> out;
  std::int64_t now = 0;
  std::int64_t due = kTickPeriodUs;
  for (int k = 0; k < ticks; ++k) {
    now = std::max(now, due + late(k));
    out.push_back({due, now});
    due = NextTickDue(due, now, kTickPeriodUs);
    now += runs(k);
  }
  return out;
}

TEST(TickSchedule, TicksDeliveredOnTimeOrAFewMsLateKeepToTheGrid) {
  struct Case {
    const char* name;
    PerTick late;
  };
  const Case cases[] = {
      {"on time", [](int) { return std::int64_t{0}; }},
      {"3 ms late each", [](int) { return 3 * kMs; }},
      {"0 to 4.5 ms late in turn", [](int k) { return (k % 10) * 500; }},
      {"one tick 7 ms late", [](int k) { return k == 3 ? 7 * kMs : 0; }},
  };
  const PerTick handler_runs = [](int) { return 5 * kMs; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Tick> ticks = RunLoop(1000, c.late, handler_runs);
    for (int k = 0; k < 1000; ++k) {
      ASSERT_EQ(ticks[k].due, (k + 1) * kTickPeriodUs) << "tick " << k;
      ASSERT_EQ(ticks[k].delivered, ticks[k].due + c.late(k)) << "tick " << k;
    }
    EXPECT_EQ(ticks.back().due, 60'000 * kMs);
  }
}

TEST(TickSchedule, OverrunningHandlerGetsOneTickRightAfterItThenThePeriodResumes) {
  // The tick due at 360 ms runs 260 ms, 200 ms past its period, and misses
  // the four ticks due at 420, 480, 540 and 600 ms.
  const PerTick on_time = [](int) { return std::int64_t{0}; };
  const PerTick runs = [](int k) { return k == 5 ? 260 * kMs : 5 * kMs; };
  const std::vector<Tick> ticks = RunLoop(9, on_time, runs);
  std::vector<std::int64_t> delivered;
  for (const Tick& t : ticks) delivered.push_back(t.delivered / kMs);
  EXPECT_EQ(delivered, (std::vector<std::int64_t>{60, 120, 180, 240, 300, 360, 620, 680, 740}));
}

TEST(TickSchedule, NextDueStaysOnTheGridUnlessAWholePeriodLate) {
  struct Case {
    std::int64_t due_ms;
    std::int64_t delivered_us;
    std::int64_t next_ms;
  };
  const Case cases[] = {
      {60, 60 * kMs, 120},       // on time
      {60, 65 * kMs, 120},       // a little late: the next tick stays put
      {60, 120 * kMs - 1, 120},  // just short of a period late
      {60, 120 * kMs, 180},      // a period late: the tick due now is dropped, not stacked
      {60, 260 * kMs, 320},      // far behind: a period after this one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTickDue(c.due_ms * kMs, c.delivered_us, kTickPeriodUs), c.next_ms * kMs)
        << "due " << c.due_ms << " ms, delivered " << c.delivered_us << " us";
  }
}

// The wait before a tick ends within the tick's leeway when the desktop wakes
// on time, and never asks for nothing.
TEST(TickWait, EndsWithinTheLeewayOfTheTickInWholeMilliseconds) {
  struct Case {
    std::int64_t left_us, wait_ms;
  } cases[] = {
      {60'000, 60}, {59'501, 60}, {59'500, 59}, {1'600, 2}, {1'500, 1}, {600, 1}, {500, 1}, {0, 1}, {-5'000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaitMsBeforeTick(c.left_us), c.wait_ms) << c.left_us << " us left";
    if (c.left_us > kTickLeewayUs) {
      EXPECT_TRUE(TickIsDue(c.left_us, c.wait_ms * 1000)) << "woken on time, the tick is due: " << c.left_us;
    }
  }
}

// Input that wakes a title which slept through ticks brings the next tick on
// the grid the sleep began on, never at once off it.
TEST(TickWait, AfterASleepTheNextTickKeepsTheGrid) {
  struct Case {
    std::int64_t due_ms, woken_us, next_ms;
  } cases[] = {
      {120, 100 * kMs, 120},        // woken before the tick: it stays
      {120, 120 * kMs - 400, 180},  // within its leeway: slept through, as if delivered
      {120, 121 * kMs, 180},
      {120, 179 * kMs, 180},
      {120, 180 * kMs, 240},
      {120, 10'000 * kMs + 7, 10'020},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTickDueAfterSleep(c.due_ms * kMs, c.woken_us, kTickPeriodUs), c.next_ms * kMs)
        << "due " << c.due_ms << " ms, woken at " << c.woken_us << " us";
  }
}

}  // namespace
