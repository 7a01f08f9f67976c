// Boards laid out from rows of characters, for scenes of play and benchmarks.
#pragma once

#include <array>
#include <string>

#include "support/board_access.h"

// Runs a panel's updates until it rests and is clean.
void Rest(CPanel& panel);

// Lays out the board from six rows of six characters: '.' empty, '1'-'5' a
// white panel, 'a'-'e' a black panel of strength 1-5. Every panel rests, and
// the targets are marked afresh around (cur_col, cur_row).
void LayOut(BoardAccess& board, const std::array<std::string, 6>& rows, int cur_col, int cur_row);
