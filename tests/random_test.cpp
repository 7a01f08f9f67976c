// Random values: never 1.0, the same on every standard library, scripted.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_random.h"

namespace {
TEST(EngineRandomTest, StaysBelowOneSoNumbersStayOnTheSheet) {
  EngineRandom random(7);
  float largest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float u = random.Next();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    largest = std::max(largest, u);
    ASSERT_LE(std::floor(u * 5.0f) + 1.0f, 5.0f);
    ASSERT_LE(std::floor(u * 6.0f), 5.0f);
  }
  EXPECT_GT(largest, 0.999f);
  // The largest value the engine can give still draws 5 and column 5.
  constexpr float kTop = 1.0f - 0x1p-24f;
  EXPECT_EQ(std::floor(kTop * 5.0f) + 1.0f, 5.0f);
  EXPECT_EQ(std::floor(kTop * 6.0f), 5.0f);
}

TEST(EngineRandomTest, IsTheSameSequenceForTheSameSeed) {
  EngineRandom a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
  // The first values of seed 42, from the top 24 bits of std::mt19937.
  EngineRandom c(42);
  std::mt19937 engine(42);
  EXPECT_EQ(c.Next(), static_cast<float>(engine() >> 8) / 16777216.0f);
}

TEST(ScriptedRandomTest, PlaysItsScriptThenGoesOnWithoutHanging) {
  ScriptedRandom random{0.25f, 0.5f};
  random.SeedFromClock();
  EXPECT_EQ(random.Next(), 0.25f);
  EXPECT_EQ(random.Next(), 0.5f);
  EXPECT_EQ(random.Remaining(), 0u);
  const float a = random.Next(), b = random.Next();
  EXPECT_NE(a, b) << "past its script it draws fresh values";
  EXPECT_EQ(random.Drawn(), 4u);
}
}  // namespace
