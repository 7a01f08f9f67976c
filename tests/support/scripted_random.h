// Random values for scenes under test: a script played back, then a fixed
// engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/random.h"

// Plays back the given values, then goes on with an engine so that a scene
// that draws more than its script never hangs. The clock does not seed it.
class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<float> values) : script_(values) {}
  void Append(std::initializer_list<float> values) { script_.insert(script_.end(), values); }
  void SeedFromClock() override {}
  // Seeds the engine that follows the script: with no script, the values are
  // those of an EngineRandom with that seed.
  void Seed(std::uint32_t seed) { fallback_.Seed(seed); }
  float Next() override;
  std::size_t Remaining() const { return script_.size() - next_; }
  std::size_t Drawn() const { return drawn_; }

 private:
  std::vector<float> script_;
  std::size_t next_ = 0;
  std::size_t drawn_ = 0;
  EngineRandom fallback_{12345};
};
