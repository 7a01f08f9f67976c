// How many more files the process may open, against what the game needs to start.
#pragma once

// Descriptors the game opens beyond the standard streams before its first
// frame: the face's file and fontconfig's configuration, and on X the X
// connection and SDL's second one to wake its loop; on Wayland (no DISPLAY)
// the compositor's socket, the buffers' shared memory and SDL's and Mesa's
// event and driver files. Counted with ulimit -n lowered until the game
// failed to start, with no session bus: on X it plays with 3 + 3, the face
// being read before the display opens (the check asks 3 + 4, one to
// spare), on Wayland with 3 + 7.
long DescriptorsNeeded();

// How many more descriptors the process may open now.
long FreeDescriptors();
