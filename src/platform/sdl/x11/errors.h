// What becomes of the X server's error replies: Xlib's default handler ends
// the program with status 1 and a dump of the request, which must not happen
// to a game that is closing, and says nothing a player can act on.
#pragma once

#include <functional>
#include <string>

// Called once, before SDL starts: SDL keeps the handler it finds and puts it
// back when it stops, so the game's must be in place first. Until
// EndOnXErrors or DropXErrorsFromNowOn, errors go to Xlib's default handler
// as before.
void HandleXErrors();

// Called as the frame loop starts: from then on an error the server reports
// is handed to `end` as a line for the player, once, and the request it
// answers is forgotten; the game is to end. Another program destroying the
// game's window (xdotool windowclose) comes this way, as BadWindow, or as
// BadDrawable where a present into it failed first (XWindowGone tells).
void EndOnXErrors(std::function<void(const std::string& line)> end);

// The line for the player when another program destroyed the game's window.
std::string XWindowDestroyedLine();

// Called as the window is about to be destroyed. While the loop waits for
// events, SDL wakes it by sending the window a message over a second X
// connection; one still on its way when the window goes comes back as
// BadWindow, and nothing the server says from then on matters.
void DropXErrorsFromNowOn();
