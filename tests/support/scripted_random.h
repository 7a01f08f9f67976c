// Random values for scenes under test: a script played back, then a fixed
// engine.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/random.h"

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
