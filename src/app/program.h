// Who the program is to the player: the name it is started by, which signs what it tells them, and its window's
// caption.
#pragma once

#include "platform/report.h"
#include "window/game_facts.h"

inline constexpr char kProgramName[] = "rokumasu";
inline constexpr Speaker kSpeaker{kProgramName, kWindowCaption};
