// How many more files the process may open, against what the game needs to start.
#pragma once

// Descriptors the game opens beyond the standard streams before its first
// frame: the face's file and fontconfig's configuration, read on a thread of
// their own, and on X the X connection and SDL's second one to wake its loop;
// on Wayland (no DISPLAY) the compositor's socket, the buffers' shared memory
// and SDL's and Mesa's event and driver files. Counted with ulimit -n
// lowered until the game failed to start: on X it plays with 3 + 4 (with
// 3 + 3 only when the face is read before the display takes its second
// connection), on Wayland with 3 + 7.
long DescriptorsNeeded();

// How many more descriptors the process may open now.
long FreeDescriptors();
