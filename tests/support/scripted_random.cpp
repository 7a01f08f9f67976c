// Random values for scenes under test: a script played back, then a fixed
// engine.
#include "support/scripted_random.h"

#include <cassert>

float ScriptedRandom::Next() {
  ++drawn_;
  if (next_ < script_.size()) {
    const float u = script_[next_++];
    assert(u >= 0.0f && u < 1.0f);
    return u;
  }
  return fallback_.Next();
}
