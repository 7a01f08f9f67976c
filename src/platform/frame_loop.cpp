// The one frame loop of every desktop: ticks on the grid of the game's period, each presented once, and the title's
// sleep until input.
#include "platform/frame_loop.h"

#include <algorithm>
#include <limits>

#include "platform/tick_schedule.h"
#include "platform/tick_trace.h"

namespace {
// Whole milliseconds to wait for events before the tick due in `left_us`.
int WaitMs(std::int64_t left_us) {
  return static_cast<int>(std::min<std::int64_t>(WaitMsBeforeTick(left_us), std::numeric_limits<int>::max()));
}
}  // namespace

FrameLoop::FrameLoop(FramePresenter& presenter, std::int64_t period_us, SteadyClock clock)
    : presenter_(presenter), period_us_(period_us), clock_(std::move(clock)) {}

void FrameLoop::Run(BlockingDesktop& desktop, Surface& shown, const WindowEvents& events) {
  if (closing_) return;
  Start(shown, events);
  for (FrameWait wait = Step(); wait.until != FrameWait::Until::kClosed; wait = Step()) {
    const bool for_input = wait.until == FrameWait::Until::kInput;
    if (!desktop.WaitForEvent(for_input ? BlockingDesktop::kNoTimeout : WaitMs(wait.due_us - clock_()))) continue;
    Woken();
    // The event that ended the wait first; a tick that falls due while events
    // are handled comes before the rest of them.
    while (desktop.DeliverEvent() && !closing_ && !TickIsDue(due_us_, clock_())) {
    }
  }
}

void FrameLoop::Start(Surface& shown, const WindowEvents& events) {
  shown_ = &shown;
  events_ = &events;
  due_us_ = clock_();
  asleep_ = false;
}

FrameWait FrameLoop::Step() {
  Woken();
  for (std::int64_t now = clock_(); !closing_ && TickIsDue(due_us_, now); now = clock_()) {
    TraceTick(due_us_);
    Handle([&] {
      if (events_->tick) events_->tick();
    });
    due_us_ = NextTickDue(due_us_, now, period_us_);
  }
  if (closing_) return FrameWait{FrameWait::Until::kClosed, due_us_};
  if (events_->waits_for_input && events_->waits_for_input()) {
    asleep_ = true;
    return FrameWait{FrameWait::Until::kInput, due_us_};
  }
  return FrameWait{FrameWait::Until::kDueTime, due_us_};
}

void FrameLoop::Woken() {
  if (!asleep_) return;
  asleep_ = false;
  due_us_ = NextTickDueAfterSleep(due_us_, clock_(), period_us_);
}

void FrameLoop::PointerMoved(int held, float x, float y) {
  Woken();
  Handle([&] {
    if (events_->mouse_move) events_->mouse_move(held, x, y);
  });
}

void FrameLoop::ButtonPressed(MouseButton button, float x, float y) {
  Woken();
  Handle([&] {
    if (events_->mouse_down) events_->mouse_down(ButtonCode(button), x, y);
  });
}

void FrameLoop::Refresh(Surface& shown) {
  if (!in_handler_ && !closing_) presenter_.PresentDamage(shown);
}

template <typename Handler>
void FrameLoop::Handle(const Handler& handler) {
  in_handler_ = true;
  handler();
  in_handler_ = false;
  if (!closing_) presenter_.PresentDamage(*shown_);
}
