// What the game's window needs of X beyond what SDL does: presses at their
// own positions.
#pragma once

// Called once, after SDL has started: from then on every button press SDL
// reports carries the position the X server gave the press itself. SDL gives
// a press the position of the last pointer motion, which is stale once the
// window has moved under a still pointer (a window manager placing it, say).
// Does nothing on a display that is not X.
void TakePressPositionsFromX();
