// What becomes of the X server's error replies: Xlib's default handler ends
// the program with status 1, which must not happen to a game that is closing.
#pragma once

// Called once, before SDL starts: SDL keeps the handler it finds and puts it
// back when it stops, so the game's must be in place first. Until
// DropXErrorsFromNowOn, errors go to Xlib's default handler as before.
void HandleXErrors();

// Called as the window is about to be destroyed. While the loop waits for
// events, SDL wakes it by sending the window a message over a second X
// connection; one still on its way when the window goes comes back as
// BadWindow, and nothing the server says from then on matters.
void DropXErrorsFromNowOn();
