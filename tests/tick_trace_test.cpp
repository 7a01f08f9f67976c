// Tests the lines of the tick trace as the scripts and the tests of the real window read them: each time in
// milliseconds with three decimals.
#include "platform/tick_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(TickTrace, EachTimeIsWrittenInMillisecondsWithThreeDecimals) {
  struct Case {
    std::int64_t us;
    const char* shown;
  };
  const Case cases[] = {
      {0, "0.000"},       {7, "0.007"},         {45, "0.045"},
      {60'000, "60.000"}, {123'456, "123.456"}, {1'766'250'000'123'456, "1766250000123.456"},  // a wall clock
      {-1'500, "-1.500"}, {-7, "-0.007"},       {std::numeric_limits<std::int64_t>::min(), "-9223372036854775.808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TraceLine("tick", {c.us}), std::string("tick ") + c.shown + "\n") << c.us << " us";
  }
}

TEST(TickTrace, ALineIsItsKindAndItsTimesSpacedAndEndsItsLine) {
  EXPECT_EQ(TraceLine("tick", {120'000, 1'000'000'000'001, 119'999}), "tick 120.000 1000000000.001 119.999\n");
  EXPECT_EQ(TraceLine("present", {120'250, 5}), "present 120.250 0.005\n");
}

}  // namespace
