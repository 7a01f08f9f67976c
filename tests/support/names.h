// The names of the board's, the panels' and the window's states, modes and
// colours, for failure messages.
#pragma once

#include <ostream>

#include "board/board.h"
#include "window/frm_game.h"

const char* NameOf(BoardState state);
const char* NameOf(PanelState state);
const char* NameOf(PanelColor color);
const char* NameOf(GameMode mode);
const char* NameOf(WindowState state);

// Each prints its name and its number, as "Waiting (1)".
std::ostream& operator<<(std::ostream& out, BoardState state);
std::ostream& operator<<(std::ostream& out, PanelState state);
std::ostream& operator<<(std::ostream& out, PanelColor color);
std::ostream& operator<<(std::ostream& out, GameMode mode);
std::ostream& operator<<(std::ostream& out, WindowState state);
