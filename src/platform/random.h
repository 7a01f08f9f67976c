// Uniform random values in [0, 1) for the board's draws, from a clock-seeded
// engine.
#pragma once

#include <cstdint>
#include <random>

class Random {
 public:
  virtual ~Random() = default;
  // Called once at start-up.
  virtual void SeedFromClock() = 0;
  // A value in [0, 1) that is never 1.0, so floor(5u) + 1 is at most 5.
  virtual float Next() = 0;
};

// Values from the top 24 bits of a Mersenne Twister: every one is a multiple
// of 2^-24 below 1, the same on every standard library.
class EngineRandom : public Random {
 public:
  explicit EngineRandom(std::uint32_t seed = 1) : engine_(seed) {}
  void SeedFromClock() override;
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  float Next() override;

 private:
  std::mt19937 engine_;
};
