// When the next frame tick falls due, and how long a desktop's loop waits for
// input before it: small pure rules, so that they can be tested with a fake
// clock, shared by every desktop.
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

// Desktops wait for input in whole milliseconds. Waking once per tick costs
// less than waking again for the rest of a millisecond, so a tick is
// delivered once it is due within this leeway: up to half a millisecond
// before it falls due as well as after. The grid of due times stays put.
inline constexpr std::int64_t kTickLeewayUs = 500;

constexpr bool TickIsDue(std::int64_t due_us, std::int64_t now_us) { return now_us >= due_us - kTickLeewayUs; }

// Whole milliseconds to wait for input before the tick due in `left_us`,
// rounded up from the start of its leeway; at least one.
constexpr std::int64_t WaitMsBeforeTick(std::int64_t left_us) {
  const std::int64_t ms = (left_us - kTickLeewayUs + 999) / 1000;
  return ms < 1 ? 1 : ms;
}

// Called when input wakes a loop that slept through ticks that would have
// done nothing (the title with nothing new); returns when the next tick
// falls due: the first time of the grid of `due_us` still ahead at `now_us`,
// as if those ticks had run on time.
constexpr std::int64_t NextTickDueAfterSleep(std::int64_t due_us, std::int64_t now_us, std::int64_t period_us) {
  if (!TickIsDue(due_us, now_us)) return due_us;
  return due_us + ((now_us - (due_us - kTickLeewayUs)) / period_us + 1) * period_us;
}
