// What the game is to the system it runs on: its tick, its caption.
#pragma once

#include <cstdint>

// The frame tick: every animation and time limit of the game counts these.
inline constexpr std::int64_t kTickPeriodUs = 60'000;
// The window's caption, which also heads what the player is told in a box.
inline constexpr char kWindowCaption[] = "ロクマス";
