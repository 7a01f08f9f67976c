// When the next frame tick falls due: a small pure rule, so that it can be
// tested with a fake clock.
#pragma once

#include <cstdint>

// Called right after the tick that fell due at `due_us` has been delivered
// at `now_us`; returns when the next one falls due. An on-time loop keeps to
// its grid and does not drift; a tick delivered a whole period or more late
// (a handler overran) drops the ticks it missed instead of stacking them, and
// the next one comes a period after this one.
constexpr std::int64_t NextTickDue(std::int64_t due_us, std::int64_t now_us, std::int64_t period_us) {
  const std::int64_t next = due_us + period_us;
  return next > now_us ? next : now_us + period_us;
}
