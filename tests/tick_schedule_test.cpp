// Tests the rules of when the 60 ms frame tick falls due and how long the loop waits for it; frame_loop_test.cpp
// drives the loop that uses them.
#include "platform/tick_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "window/game_facts.h"

namespace {

constexpr std::int64_t kMs = 1000;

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
