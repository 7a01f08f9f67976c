// The one frame loop of every system: ticks on the grid of the game's period, pointer events between them, each
// handler's drawing presented once as it returns, and the title's sleep until input.
#include "platform/frame_loop.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/tick_schedule.h"
#include "platform/tick_trace.h"

void PresentChanges(Desktop& desktop, Surface& picture, bool whole) {
  const Damage& changed = picture.Changed();
  if (!whole && changed.Empty()) return;
  if (!desktop.Present(picture, changed.Rects(), whole)) return;
  picture.TakeDamage();
  TracePresent();
}

FrameLoop::FrameLoop(Desktop& desktop, Surface& picture, GameHandlers game, std::int64_t period_us, SteadyClock clock)
    : desktop_(desktop), picture_(picture), game_(std::move(game)), period_us_(period_us), clock_(std::move(clock)) {}

Outcome FrameLoop::Run() {
  if (game_.closed && game_.closed()) return Done{};  // closed before it was shown: no tick
  Input shown = desktop_.Show(*this);
  due_us_ = clock_();
  for (FrameWait wait = Step(std::move(shown)); wait.until != FrameWait::Until::kClosed;
       wait = Step(desktop_.Wait(wait))) {
  }
  if (!lost_.empty()) return Failure{lost_};
  return Done{};
}

FrameWait FrameLoop::Step(Input input) {
  Woken();
  Take(std::move(input));
  // The event that ended the wait comes first; a tick that falls due while
  // events are handled comes before the rest of them.
  if (!closing_ && !pending_.empty()) DispatchNext();
  while (!closing_) {
    if (const std::int64_t now = clock_(); TickIsDue(due_us_, now)) {
      RunTick(now);
    } else if (!pending_.empty()) {
      DispatchNext();
    } else {
      break;
    }
  }
  return NextWait();
}

void FrameLoop::Woken() {
  if (!asleep_) return;
  asleep_ = false;
  due_us_ = NextTickDueAfterSleep(due_us_, clock_(), period_us_);
}

// A closed window takes nothing more; a repaint comes before the pointer
// events that came with it.
void FrameLoop::Take(Input input) {
  if (closing_) return;
  if (input.closed) {
    closing_ = true;
    lost_ = std::move(input.lost);
    return;
  }
  if (input.repaint) PresentChanges(desktop_, picture_, true);
  pending_.insert(pending_.end(), input.pointer.begin(), input.pointer.end());
}

void FrameLoop::DispatchNext() {
  const PointerEvent e = pending_.front();
  pending_.pop_front();
  Handle([&] {
    if (e.kind == PointerEvent::Kind::kPress) {
      if (game_.mouse_down) game_.mouse_down(e.buttons, e.x, e.y);
    } else if (game_.mouse_move) {
      game_.mouse_move(e.buttons, e.x, e.y);
    }
  });
}

void FrameLoop::RunTick(std::int64_t now) {
  TraceTick(due_us_);
  Handle([&] {
    if (game_.tick) game_.tick();
  });
  due_us_ = NextTickDue(due_us_, now, period_us_);
}

template <typename Handler>
void FrameLoop::Handle(const Handler& handler) {
  handler();
  if (game_.closed && game_.closed()) closing_ = true;
  if (!closing_) PresentChanges(desktop_, picture_);
}

FrameWait FrameLoop::NextWait() {
  if (closing_) return FrameWait{FrameWait::Until::kClosed, due_us_};
  if (game_.waits_for_input && game_.waits_for_input()) {
    asleep_ = true;
    return FrameWait{FrameWait::Until::kInput, due_us_};
  }
  return FrameWait{FrameWait::Until::kDueTime, due_us_};
}

int WaitTimeoutMs(const FrameWait& wait, std::int64_t now_us) {
  if (wait.until != FrameWait::Until::kDueTime) return kWaitForInputOnly;
  return static_cast<int>(std::min<std::int64_t>(WaitMsBeforeTick(wait.due_us - now_us), INT_MAX));
}
