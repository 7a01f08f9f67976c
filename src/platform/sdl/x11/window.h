// What the game's window needs of X beyond what SDL does: a caption every X
// client can read, a frame centred on one monitor, and presses at their own
// positions. (The window's pixels: pixels/x_picture_path.cpp.)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_placement.h"

// Whether SDL's video driver is its X11 one. Called once SDL has started.
bool OnX();

// Writes `caption` where every X client looks for it: WM_NAME and
// WM_ICON_NAME in compound text, which clients older than UTF8_STRING read
// too (SDL writes the UTF-8 bytes into WM_NAME as if they were Latin-1), and
// _NET_WM_ICON_NAME in UTF-8 beside the _NET_WM_NAME SDL sets. Called once,
// before the window is shown; does nothing on a display that is not X.
void SetXCaption(SDL_Window* window, const std::string& caption);

// Gives `window` the names and icon every window manager and dock looks
// for: WM_CLASS with `app_id` (the desktop entry's name) as its class, so
// that the entry's StartupWMClass finds it, and the ICCCM icon (a pixmap and
// a mask in WM_HINTS) of the 32 × 32 `icon` (0xAARRGGBB) beside SDL's
// _NET_WM_ICON, for window managers that read only that one. Called once,
// before the window is shown; does nothing on a display that is not X.
void SetXClassAndIcon(SDL_Window* window, const std::string& app_id, const std::vector<std::uint32_t>& icon);

// Asks the window manager (_MOTIF_WM_HINTS) for the buttons and the ways of
// handling the window that a window of one size has: a border and a title
// with its menu, minimise and close buttons; moving, minimising and closing
// it; no maximising or resizing, which SDL's hints leave to the window
// manager (it asks for every decoration, and says nothing of functions).
// Called once, before the window is shown; does nothing on a display that is
// not X.
void SetXDecorations(SDL_Window* window);

// The frame the window manager will draw around `window`, asked for once
// before the window is shown (_NET_REQUEST_FRAME_EXTENTS, sent whether or not
// the window manager lists it: some answer without) and waited for a little,
// a moment where it is not listed;
// no frame when no window manager runs, nothing when the display is not X or
// the window manager does not answer in time.
std::optional<FrameWidths> XFrameOf(SDL_Window* window);

// The frame around `window` once it is shown, waited for a little until the
// window manager has framed it: _NET_FRAME_EXTENTS, or else the window it
// has put the game's window into (none, at once, when it shows the window on
// the root itself). Nothing when the display is not X or the window manager
// shows no frame of either kind in time.
std::optional<FrameWidths> XFrameOnceShown(SDL_Window* window);

// Called as the window is first shown: from then on the X events that say
// the window manager has put `window` into a frame anew or changed the
// frame it tells (_NET_FRAME_EXTENTS) end the frame loop's wait, and
// XFrameChangeSeen says so. Does nothing on a display that is not X.
void FollowXFrame(SDL_Window* window);
// Called for each SDL_SYSWMEVENT delivered: whether such an event came
// since the last call.
bool XFrameChangeSeen();
// The frame around the shown `window` now, without waiting: as
// _NET_FRAME_EXTENTS tells it, or else as X's tree shows it. Nothing when
// the display is not X or the window is not shown.
std::optional<FrameWidths> XFrameNow(SDL_Window* window);
// Where the client area of `window` lies on the screen now; nothing when the
// display is not X.
std::optional<ScreenPoint> XClientPlace(SDL_Window* window);

// Called once the game has ended for an error the X server reported: whether
// `window` is gone, destroyed by another program. The request that failed
// first may have been a present into it (BadDrawable), not one about the
// window itself. False when the display is not X.
bool XWindowGone(SDL_Window* window);

// Where the client area of `window` lies on the screen once it has stayed
// there a moment (a window manager may place a window in steps), having
// first moved away from `moved_from` when that is given; waited for a
// little, after which it is where it last was. Nothing when the display is
// not X.
std::optional<ScreenPoint> XSettledClientPlace(SDL_Window* window, std::optional<ScreenPoint> moved_from);
// Asks the X server, and so the window manager, to move `window` to `to`
// (a window manager may take it as the frame's place or the client area's).
void XMoveClient(SDL_Window* window, ScreenPoint to);

// Where the window may be centred: the X screen, its monitors as RandR
// reports them (SDL may report one display for two monitors), and the
// pointer. Nothing when the display is not X.
struct XScreenLayout {
  Rect screen;
  std::vector<MonitorArea> monitors;
  std::optional<ScreenPoint> pointer;
};
std::optional<XScreenLayout> XLayoutOf(SDL_Window* window);

// Called once, after SDL has started: from then on every button press SDL
// reports carries the position the X server gave the press itself. SDL gives
// a press the position of the last pointer motion, which is stale once the
// window has moved under a still pointer (a window manager placing it, say).
// Does nothing on a display that is not X.
void TakePressPositionsFromX();
