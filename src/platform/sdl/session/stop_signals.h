// SIGINT and SIGTERM: they end the program at once while it starts, and end the frame loop once it runs.
#pragma once

// Called once SDL's events have started and before its video starts: SDL
// turns the stop signals into a quit event, which only a running frame loop
// reads, so a start-up stuck on a display that does not answer (a stopped X
// server, dbus waiting on it) would never end. Until StopSignalsEndTheLoop,
// a stop signal ends the program as if SDL had not caught it.
void StopSignalsEndStartUp();

// Called as the frame loop starts: from then on a stop signal is SDL's quit
// event again, which ends the loop and the game with status 0.
void StopSignalsEndTheLoop();
