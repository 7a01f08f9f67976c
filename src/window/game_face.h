// The face the game draws its texts in: the families asked for, the characters it must have, and the cells the face
// the game was drawn with gives each character.
#pragma once

#include <memory>

#include "platform/failure.h"
#include "platform/text.h"

// Every character the game draws, for choosing a face that has them all.
inline constexpr char kDrawnCharacters[] =
    "ロクマス HI-SCORE HITASURA: PUZZLE: ひたすらモード ぱずるモード ゲームをやめる "
    "SCORE PANEL LEVEL TIME GAME OVER 0123456789 \u00D7 (C) developers";

// Whether the face the game was drawn with draws `ch` in half a cell: ASCII
// and the half-width forms; every other character the game draws takes a
// whole one. A stand-in face is fitted to these cells (VL Gothic draws "×"
// half wide).
bool ReferenceFaceTakesHalfCell(char32_t ch);

// The game's face as asked of the text renderer: the face the game was drawn
// with, then fixed-pitch Japanese gothics that stand in for it, each with
// every one of kDrawnCharacters, for Japanese, in the reference face's
// cells; and the line for the player when none is installed. Made when
// asked, inside the program's guard against running out of memory.
FaceWanted GameFace();

// Called once at start-up: the font GameFace asks for, or why there is none.
Result<std::unique_ptr<Font>> OpenGameFont();
