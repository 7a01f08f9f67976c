// Whether a start-up that failed ran out of memory, the same on every system.
#include "platform/report.h"

#include <cstdlib>

namespace {
// More than a start-up step asks for at once (the window's pixels, 1.2 MB):
// a process that cannot have this much after a failed step is out of memory.
// Found with ulimit -v from 25 to 40 MB on Linux: wherever the game could
// not start for want of memory the probe failed, and wherever it plays, with
// no display or no face, the probe passes and the real cause is told.
constexpr std::size_t kHeadroom = 2 << 20;
}  // namespace

Failure OutOfMemoryOr(Failure found) {
  void* room = std::malloc(kHeadroom);
  if (room == nullptr) return OutOfMemory();
  std::free(room);
  return found;
}
