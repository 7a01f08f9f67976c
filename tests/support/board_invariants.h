// What holds of every board after every frame of any game, whatever the
// player does; the soak and the fuzz target check it after each frame.
#pragma once

#include <string>

#include "support/board_access.h"

// Empty when the board is sound, else what is wrong and at which cell: every
// panel has a number 0 to 5, a colour and a state the game knows, and an
// empty cell is white; targets are empty cells around the cursor, and while
// the board waits every empty cell there is one and there is at least one;
// the time is never negative and the board is in a state the game knows.
std::string BoardFault(BoardAccess& board);
