// Uniform random values in [0, 1) for the board's draws: a clock-seeded engine
// for play, a scripted sequence for scenes under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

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

// Plays back the given values, then goes on with a fixed engine so that a
// scene that draws more than its script never hangs. Seeding changes nothing.
class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<float> values) : script_(values) {}
  void Append(std::initializer_list<float> values) { script_.insert(script_.end(), values); }
  void SeedFromClock() override {}
  float Next() override;
  std::size_t Remaining() const { return script_.size() - next_; }
  std::size_t Drawn() const { return drawn_; }

 private:
  std::vector<float> script_;
  std::size_t next_ = 0;
  std::size_t drawn_ = 0;
  EngineRandom fallback_{12345};
};
