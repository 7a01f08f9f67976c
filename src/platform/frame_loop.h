// The one frame loop of every desktop: ticks on the grid of the game's period, the order tick → present → wait, the
// title's sleep until input, the tick trace. A desktop supplies only how it waits, delivers events and presents.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/surface.h"

// The mouse's buttons as the game's handlers are told of them, one bit each:
// a press gives the code of one, a move the sum of those held. A button the
// game has no code for is pressed as kOther.
enum class MouseButton : int { kOther = 0, kLeft = 1, kRight = 2, kMiddle = 4, kBack = 8, kForward = 16 };

constexpr int ButtonCode(MouseButton button) { return static_cast<int>(button); }

// The window's handlers, called one at a time on the main thread. x and y
// are pixels of the shown picture, and may lie outside it while a held button
// drags the pointer off the window (the SDL desktop keeps them to the
// window's edges; Windows and the browser give them as they are).
struct WindowEvents {
  std::function<void()> tick;                                    // every tick period
  std::function<void(int held, float x, float y)> mouse_move;    // when the pointer moves; the buttons held
  std::function<void(int button, float x, float y)> mouse_down;  // when a button is pressed
  // Asked before each wait: true while a tick would draw nothing until the
  // next input, so that the loop may sleep until then. The ticks it sleeps
  // through would have done nothing; the next one keeps to the same grid.
  std::function<bool()> waits_for_input;
};

// What the loop asks every desktop to do.
class FramePresenter {
 public:
  // Called as each handler returns (and when the game refreshes outside
  // one): puts what changed on `shown` since the last present, its damage, on
  // the screen and takes it; leaves it there while the window cannot show it.
  virtual void PresentDamage(Surface& shown) = 0;

 protected:
  ~FramePresenter() = default;
};

// What a desktop that can block in a wait (SDL, Win32) supplies besides, for
// FrameLoop::Run.
class BlockingDesktop : public FramePresenter {
 public:
  static constexpr int kNoTimeout = -1;
  // Called when there is nothing to do before an event or `timeout_ms`:
  // waits for either; true when an event came. kNoTimeout waits for an event.
  virtual bool WaitForEvent(int timeout_ms) = 0;
  // Called after a wait that an event ended, first for that event, then
  // again and again while no tick is due: delivers one event at hand, pointer
  // events through FrameLoop::PointerMoved and ButtonPressed; false when none
  // is at hand.
  virtual bool DeliverEvent() = 0;

 protected:
  ~BlockingDesktop() = default;
};

// What the desktop is to wait for once a step has done what was due.
struct FrameWait {
  enum class Until {
    kDueTime,  // an event, or the steady clock reaching due_us, whichever comes first; then Step again
    kInput,    // an event, with no tick to wake for: the title has nothing new to draw
    kClosed,   // nothing: the window is closing, and the loop has ended
  };
  Until until = Until::kDueTime;
  std::int64_t due_us = 0;  // when the next tick falls due
};

// Microseconds of a steady clock.
using SteadyClock = std::function<std::int64_t()>;

class FrameLoop {
 public:
  // `period_us`: the game's tick period. `clock`: the steady clock ticks are
  // scheduled by (tests give a fake one).
  FrameLoop(FramePresenter& presenter, std::int64_t period_us, SteadyClock clock);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // A blocking desktop's whole loop: Start, then Step, wait, deliver, until
  // the window closes. Called once the window is shown; returns at once when
  // it was closed before.
  void Run(BlockingDesktop& desktop, Surface& shown, const WindowEvents& events);

  // The steps, for a desktop driven by callbacks (a browser) and for Run.
  // Start is called once, when the window is shown: the first tick falls due
  // at once, so that the title is on screen at once rather than a frame
  // later, and the grid of due times runs from it. `shown` and `events` are
  // kept until the loop ends.
  void Start(Surface& shown, const WindowEvents& events);
  // Called when the desktop is free to run ticks: after Start, when the due
  // time of the last FrameWait has come and after delivering events. Runs
  // every tick due by now, each followed by its present, and says what to
  // wait for next.
  FrameWait Step();
  // Called for each pointer event, at a position in picture pixels
  // (PictureAt, platform/picture_placement.h): runs the game's handler, then
  // presents what it drew. `held` is the sum of the ButtonCodes held.
  void PointerMoved(int held, float x, float y);
  void ButtonPressed(MouseButton button, float x, float y);

  // WindowHost::Refresh: what changed on `shown` reaches the screen as the
  // running handler returns, with the rest of what it drew, so that a tick
  // presents once; outside any handler, at once.
  void Refresh(Surface& shown);
  // Called when the game or the player closes the window: the loop ends once
  // the running handler has returned, and nothing more is presented.
  void Close() { closing_ = true; }
  bool Closing() const { return closing_; }
  // When the next tick falls due; while a tick's handler runs, when that
  // tick fell due.
  std::int64_t DueUs() const { return due_us_; }

 private:
  // Called as soon as a wait ends, by an event or its due time, before
  // anything is delivered, and by each step and pointer event: a title that
  // slept until input has its next tick put on the grid the sleep began on,
  // as if the ticks slept through had run.
  void Woken();
  // Runs one of the game's handlers, then presents what it drew.
  template <typename Handler>
  void Handle(const Handler& handler);

  FramePresenter& presenter_;
  const std::int64_t period_us_;
  const SteadyClock clock_;
  Surface* shown_ = nullptr;
  const WindowEvents* events_ = nullptr;
  std::int64_t due_us_ = 0;  // when the next tick falls due, on the grid
  bool asleep_ = false;      // told to wait for input: the ticks until then do nothing
  bool in_handler_ = false;
  bool closing_ = false;
};
