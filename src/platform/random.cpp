// Uniform random values in [0, 1) from raw engine bits.
#include "platform/random.h"

#include <chrono>

void EngineRandom::SeedFromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  engine_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

float EngineRandom::Next() {
  // 24 bits fill a float's mantissa exactly, so the largest value is
  // 1 - 2^-24 and no rounding can reach 1.0.
  return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}
