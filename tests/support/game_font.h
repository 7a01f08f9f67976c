// The game's face for tests, benchmarks and the fuzz target.
#pragma once

#include "platform/text.h"

// Opened on first use and kept for the whole run; a run without the face
// stops at once, saying why.
Font& OpenedGameFont();
