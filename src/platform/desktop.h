// The seam between the game and the system it runs on: what each system (sdl/, win32/, web/) writes to show the
// game's window, and nothing more. The frame loop (frame_loop.h) is the desktop's one user: it shows the window,
// hands the desktop the blocks of the picture to put on the screen and asks it to wait for input; it runs the
// game's handlers itself. The headless host of the tests (tests/support/headless_host.h) is the null desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/surface.h"

class FrameLoop;

// The side of the window's icon, in pixels.
inline constexpr int kWindowIconSide = 32;

// Every desktop shows a picture pixel as a logical pixel of 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

// What the game tells the desktop about its window.
struct WindowSetup {
  std::string caption;
  // The name of the game's desktop entry, which the window is known by to
  // window managers, docks and compositors (WM_CLASS, the Wayland app_id).
  std::string app_id;
  std::vector<std::uint32_t> icon;  // kWindowIconSide × kWindowIconSide, 0xAARRGGBB
  int width = 0;                    // the client area until the game sets its own
  int height = 0;
  Color margin = 0;  // around the picture, should the client area be larger
  // Each picture pixel shown as a square of scale × scale screen pixels; 0:
  // as many as the desktop's scale says and the screen holds.
  int scale = 0;
};

// The mouse's buttons as the game's handlers are told of them, one bit each:
// a press gives the code of one, a move the sum of those held. A button the
// game has no code for is pressed as kOther.
enum class MouseButton : int { kOther = 0, kLeft = 1, kRight = 2, kMiddle = 4, kBack = 8, kForward = 16 };

constexpr int ButtonCode(MouseButton button) { return static_cast<int>(button); }

// A pointer event as the desktop read it. x and y are pixels of the picture
// (PictureAt, platform/picture_placement.h), and may lie outside it while a
// held button drags the pointer off the window (the SDL desktop keeps them
// to the window's edges; Windows and the browser give them as they are).
struct PointerEvent {
  enum class Kind : std::uint8_t { kMove, kPress };
  Kind kind = Kind::kMove;
  int buttons = 0;  // kPress: the ButtonCode pressed; kMove: the sum of those held
  float x = 0, y = 0;
};

// What a wait brought, in the order it came.
struct Input {
  std::vector<PointerEvent> pointer;
  // The window is to be painted whole, margin and picture: it was shown,
  // uncovered or resized.
  bool repaint = false;
  // The player closed the window, or the program was asked to stop.
  bool closed = false;
  // Why the display went away or refused the game, once it has: the line
  // for the player (closed is then true too).
  std::string lost;

  static Input Pointer(PointerEvent event) {
    Input input;
    input.pointer.push_back(event);
    return input;
  }
  static Input Repaint() {
    Input input;
    input.repaint = true;
    return input;
  }
  static Input Closed(std::string lost = {}) {
    Input input;
    input.closed = true;
    input.lost = std::move(lost);
    return input;
  }
};

// What the desktop is to wait for once a step has done what was due.
struct FrameWait {
  enum class Until {
    kDueTime,  // an event, or the steady clock reaching due_us, whichever comes first
    kInput,    // an event, with no tick to wake for: the title has nothing new to draw
    kClosed,   // nothing: the window is closing, and the loop has ended
  };
  Until until = Until::kDueTime;
  std::int64_t due_us = 0;  // when the next tick falls due (NowUs, platform/tick_trace.h)
};

// How long a desktop that blocks waits for input before `wait`'s tick, at
// `now_us`: whole milliseconds, or kWaitForInputOnly while there is no tick
// to wake for.
inline constexpr int kWaitForInputOnly = -1;
int WaitTimeoutMs(const FrameWait& wait, std::int64_t now_us);

class Desktop {
 public:
  // Opens the game's window, hidden, as `setup` says; or says why there is
  // no display to open it on. Each system's desktop.cpp defines it.
  static Result<std::unique_ptr<Desktop>> Open(const WindowSetup& setup);
  virtual ~Desktop() = default;

  // Asked by the game at start-up, before the window is shown: the screen's
  // twips (twentieths of a point) per pixel, which its text sizes follow; a
  // client area of exactly w × h picture pixels; the window's outer frame in
  // the middle of the screen.
  virtual int TwipsPerPixelX() const { return kTwipsPerPixel; }
  virtual int TwipsPerPixelY() const { return kTwipsPerPixel; }
  virtual void SetClientSize(int w, int h) = 0;
  virtual void CentreOnScreen() = 0;

  // Called by the loop, once: shows the window. Returns what showing it
  // brought (a repaint where the system paints a window as it shows it).
  // `loop` is for a system that calls the game back rather than letting the
  // loop wait (the browser's timers and events, Windows while the window is
  // dragged): it calls FrameLoop::Step.
  virtual Input Show(FrameLoop& loop) = 0;
  // Puts the blocks `changed` of `picture` on the window; `whole`: the whole
  // client area anew, the margin and then the whole picture, `changed` being
  // what changed since the last present, for a desktop that keeps a copy of
  // the picture. False while the window cannot show it (not shown yet, the
  // display gone): the loop keeps the picture's damage until it can.
  virtual bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) = 0;
  // Waits for input until `wait` says, and returns what came. The browser
  // cannot wait: it has its timer or the page's next event step the loop,
  // and hands control back to the browser for good.
  virtual Input Wait(const FrameWait& wait) = 0;
};
