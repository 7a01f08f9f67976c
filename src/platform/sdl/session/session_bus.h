// The desktop session's message bus, which SDL connects to where there is one and which the game never starts.
#pragma once

// Called before SDL starts. Where no session bus is named
// (DBUS_SESSION_BUS_ADDRESS) and none listens where one would be
// ($XDG_RUNTIME_DIR/bus), libdbus would start one for the X display as
// SDL asks for it (dbus-launch and a dbus-daemon, which outlive the game):
// the bus is named as none instead. The game needs nothing a bus offers.
void StartNoSessionBus();
