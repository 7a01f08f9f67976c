// The one frame loop of every system, the desktop's user: it shows the window, runs the game's handlers one at a
// time (ticks on the grid of the game's period, pointer events between them), presents what each drew, and asks the
// desktop to wait until the next is due; the title sleeps until input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/surface.h"

// The game's handlers, called one at a time on the main thread, never
// inside one another.
struct GameHandlers {
  std::function<void()> tick;                                    // every tick period
  std::function<void(int held, float x, float y)> mouse_move;    // when the pointer moves; the buttons held
  std::function<void(int button, float x, float y)> mouse_down;  // when a button is pressed
  // Asked before each wait: true while a tick would draw nothing until the
  // next input, so that the loop may sleep until then. The ticks it sleeps
  // through would have done nothing; the next one keeps to the same grid.
  std::function<bool()> waits_for_input;
  // Asked after each handler: true once the game has closed its window (the
  // title's last item), which ends the loop.
  std::function<bool()> closed;
};

// Microseconds of a steady clock.
using SteadyClock = std::function<std::int64_t()>;

// Puts what changed on `picture` since its last present (`whole`: all of the
// window) on `desktop`'s window and takes its damage, or keeps the damage
// while the window cannot show it. What the loop does as each handler
// returns; tests that run handlers themselves present with it too.
void PresentChanges(Desktop& desktop, Surface& picture, bool whole = false);

class FrameLoop {
 public:
  // `picture`: the surface shown over the client area; `period_us`: the
  // game's tick period; `clock`: the steady clock ticks are scheduled by
  // (tests give a fake one).
  FrameLoop(Desktop& desktop, Surface& picture, GameHandlers game, std::int64_t period_us, SteadyClock clock);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Shows the window and runs the game until the window closes, by the game
  // or by the player, or the process is asked to stop: step, wait, step...
  // The first tick falls due as the window is shown, so that the title is on
  // screen at once, and the grid of due times runs from it. Fails, with the
  // line for the player, when the game ended because the display went away.
  // In the browser the first wait hands control back to the browser for
  // good, the caller's objects living on with the page.
  Outcome Run();

  // Handles `input` (the first pointer event at once; a tick that falls due
  // after it comes before the rest), runs every tick due by now, each
  // followed by its present, and says what to wait for next. Run calls it
  // after each wait; a system that calls the game back (the browser's timer
  // and events) calls it with what it brought.
  FrameWait Step(Input input);

  // When the next tick falls due; while a tick's handler runs, when that
  // tick fell due.
  std::int64_t DueUs() const { return due_us_; }

 private:
  // Called as a step begins: a title that slept until input has its next
  // tick put on the grid the sleep began on, as if the ticks slept through
  // had run.
  void Woken();
  void Take(Input input);
  void DispatchNext();
  // The tick due, found due at `now`.
  void RunTick(std::int64_t now);
  // Runs one of the game's handlers, then presents what it drew.
  template <typename Handler>
  void Handle(const Handler& handler);
  FrameWait NextWait();

  Desktop& desktop_;
  Surface& picture_;
  const GameHandlers game_;
  const std::int64_t period_us_;
  const SteadyClock clock_;
  std::deque<PointerEvent> pending_;  // read by the desktop, not yet handled
  std::int64_t due_us_ = 0;           // when the next tick falls due, on the grid
  bool asleep_ = false;               // told to wait for input: the ticks until then do nothing
  bool closing_ = false;
  std::string lost_;
};
