// Tests the frame loop itself on a fake clock: ticks on the grid, one present each, the title's sleep until input,
// and input handled between ticks.
#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tick_schedule.h"
#include "support/headless_host.h"
#include "window/game_facts.h"

namespace {

constexpr std::int64_t kMs = 1000;

using PerTick = std::function<std::int64_t(int tick)>;

// A desktop on a fake steady clock. A wait ends at the time asked for,
// `late(k)` µs after it (k: the ticks delivered so far), or when the next
// scripted event comes before that, and returns that event and those that
// have come by then; an event's handler and a tick's run for the time they
// are given. What happens is written down in `log`.
class FakeDesktop final : public Desktop {
 public:
  struct Event {
    std::int64_t at_us;
    Input input;
  };
  struct Tick {
    std::int64_t due, delivered;
  };

  void SetClientSize(int, int) override {}
  void CentreOnScreen() override {}
  Input Show(FrameLoop&) override { return Input{}; }
  bool Present(const Surface&, std::span<const Rect> changed, bool) override {
    log.push_back(changed.empty() ? "present nothing" : "present");
    return true;
  }
  Input Wait(const FrameWait& wait) override {
    ++waits;
    const int timeout_ms = WaitTimeoutMs(wait, now);
    const bool forever = timeout_ms == kWaitForInputOnly;
    const std::int64_t woken = now + static_cast<std::int64_t>(timeout_ms) * kMs + late(static_cast<int>(ticks.size()));
    if (!events.empty() && (forever || events.front().at_us <= woken)) {
      now = std::max(now, events.front().at_us);
      return TakeEventsCome();
    }
    if (forever) {
      log.push_back("slept with nothing to wake it");
      return Input::Closed();
    }
    now = woken;
    return Input{};
  }

  // The game's handlers: a tick draws on `shown`, as a game tick does, runs
  // `runs(k)` µs and ends the run after `last_tick` ticks.
  GameHandlers Handlers(int last_tick) {
    GameHandlers e;
    e.tick = [this, last_tick] {
      const int k = static_cast<int>(ticks.size());
      ticks.push_back({loop->DueUs(), now});
      log.push_back("tick");
      shown.FillBox(0, 0, 1, 1, static_cast<Color>(k));
      now += runs(k);
      if (k + 1 == last_tick) closed = true;
    };
    e.mouse_move = [this](int held, float x, float y) {
      log.push_back("move " + std::to_string(held) + " " + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
      shown.FillBox(2, 2, 3, 3, 1);
      now += input_runs;
    };
    e.mouse_down = [this](int button, float, float) {
      log.push_back("press " + std::to_string(button));
      now += input_runs;
      if (press_closes) closed = true;  // as the title's last item does
    };
    e.waits_for_input = [this] { return waits_for_input(static_cast<int>(ticks.size())); };
    e.closed = [this] { return closed; };
    return e;
  }

  // Runs the loop until the game closes its window after `last_tick` ticks,
  // or the desktop's input closes it.
  Outcome Play(int last_tick) {
    FrameLoop running(*this, shown, Handlers(last_tick), kTickPeriodUs, [this] { return now; });
    loop = &running;
    return running.Run();
  }
  void Run(int last_tick) {
    const Outcome ended = Play(last_tick);
    EXPECT_TRUE(ended) << ended.Why();
  }

  std::int64_t now = 0;
  PerTick late = [](int) { return std::int64_t{0}; };
  PerTick runs = [](int) { return 5 * kMs; };
  std::int64_t input_runs = 0;
  bool press_closes = false;
  bool closed = false;  // the game's window, closed by the game
  std::function<bool(int ticks)> waits_for_input = [](int) { return false; };
  std::deque<Event> events;
  std::vector<Tick> ticks;
  std::vector<std::string> log;
  int waits = 0;
  Surface shown{8, 8};
  FrameLoop* loop = nullptr;

 private:
  // The event that ended the wait, then the others that have come by now.
  Input TakeEventsCome() {
    Input came;
    while (!events.empty() && events.front().at_us <= now) {
      Input& next = events.front().input;
      came.pointer.insert(came.pointer.end(), next.pointer.begin(), next.pointer.end());
      if (next.closed && !came.closed) came = Input::Closed(next.lost);
      events.pop_front();
    }
    return came;
  }
};

Input Move(int held, int x, int y) {
  return Input::Pointer({PointerEvent::Kind::kMove, held, static_cast<float>(x), static_cast<float>(y)});
}
Input Press(MouseButton button) { return Input::Pointer({PointerEvent::Kind::kPress, ButtonCode(button), 0, 0}); }

std::int64_t OnTime(int) { return 0; }

TEST(FrameLoop, TicksDeliveredOnTimeOrAFewMsLateKeepToTheGrid) {
  struct Case {
    const char* name;
    PerTick late;
  };
  const Case cases[] = {
      {"on time", OnTime},
      {"3 ms late each", [](int) { return 3 * kMs; }},
      {"0 to 4.5 ms late in turn", [](int k) { return (k % 10) * 500; }},
      {"one tick 7 ms late", [](int k) { return k == 3 ? 7 * kMs : 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDesktop d;
    d.now = 60 * kMs;
    d.late = c.late;
    d.Run(1000);
    ASSERT_EQ(d.ticks.size(), 1000u);
    for (int k = 0; k < 1000; ++k) {
      const FakeDesktop::Tick& t = d.ticks[k];
      ASSERT_EQ(t.due, (k + 1) * kTickPeriodUs) << "tick " << k;
      // The loop wakes in whole milliseconds, within the tick's leeway of it.
      const std::int64_t woken_for = k == 0 ? t.due : t.delivered - c.late(k);
      ASSERT_GE(woken_for, t.due - kTickLeewayUs) << "tick " << k;
      ASSERT_LT(woken_for, t.due + kTickLeewayUs) << "tick " << k;
    }
    EXPECT_EQ(d.ticks.back().due, 60'000 * kMs);
  }
}

TEST(FrameLoop, OverrunningHandlerGetsOneTickRightAfterItThenThePeriodResumes) {
  // The tick due at 360 ms runs 260 ms, 200 ms past its period, and misses
  // the four ticks due at 420, 480, 540 and 600 ms.
  FakeDesktop d;
  d.now = 60 * kMs;
  d.runs = [](int k) { return k == 5 ? 260 * kMs : 5 * kMs; };
  d.Run(9);
  std::vector<std::int64_t> delivered;
  for (const FakeDesktop::Tick& t : d.ticks) delivered.push_back(t.delivered / kMs);
  EXPECT_EQ(delivered, (std::vector<std::int64_t>{60, 120, 180, 240, 300, 360, 620, 680, 740}));
  EXPECT_EQ(d.waits, 7) << "no wait between the overrun and the tick it made late";
}

// A tick draws, and its drawing reaches the screen once, after the tick.
TEST(FrameLoop, EachTickIsPresentedOnceAfterItsHandler) {
  FakeDesktop d;
  d.Run(3);
  EXPECT_EQ(d.log, (std::vector<std::string>{"tick", "present", "tick", "present", "tick"}))
      << "the loop ends with the handler that closed it, presenting nothing more";
}

// The loop takes a picture's damage as the desktop shows it, the same on
// every desktop: nothing changed, nothing is presented; a desktop that
// cannot show the window yet leaves the damage to the next present, which
// then shows all of it; a whole present comes whatever changed.
TEST(FrameLoop, PresentChangesTakesTheDamageOnceTheDesktopShowsIt) {
  struct Showing final : HeadlessHost {
    bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) override {
      presented.assign(changed.begin(), changed.end());
      wholes += whole;
      return can_show && HeadlessHost::Present(picture, changed, whole);
    }
    bool can_show = false;
    std::vector<Rect> presented;
    int wholes = 0;
  } desktop;
  Surface picture(8, 8);
  picture.TakeDamage();
  PresentChanges(desktop, picture);
  EXPECT_EQ(desktop.changes_presented, 0) << "nothing changed";

  picture.FillBox(0, 0, 1, 1, 1);
  PresentChanges(desktop, picture);
  EXPECT_FALSE(picture.Changed().Empty()) << "kept while the window cannot show it";
  desktop.can_show = true;
  picture.FillBox(6, 6, 7, 7, 2);
  PresentChanges(desktop, picture);
  EXPECT_EQ(desktop.presented, (std::vector<Rect>{{0, 0, 2, 2}, {6, 6, 8, 8}})) << "what changed before, and now";
  EXPECT_TRUE(picture.Changed().Empty()) << "taken once shown";
  EXPECT_EQ(desktop.screen.Pixel(7, 7), 2u);

  PresentChanges(desktop, picture, true);
  EXPECT_EQ(desktop.wholes, 1) << "a whole present though nothing changed";
}

// Pointer events come between ticks, each presented as its handler returns.
// A tick that falls due while they are handled comes before the rest.
TEST(FrameLoop, InputBetweenTicksAndATickDueBeforeTheRestOfIt) {
  FakeDesktop d;
  d.input_runs = 30 * kMs;
  d.events = {{10 * kMs, Move(1, 1, 5)},
              {10 * kMs, Move(1, 2, 5)},
              {10 * kMs, Move(1, 3, 5)},
              {100 * kMs, Press(MouseButton::kRight)}};
  d.Run(3);
  EXPECT_EQ(d.log, (std::vector<std::string>{"tick", "present",        // at 0
                                             "move 1 1,5", "present",  // 10 to 40
                                             "move 1 2,5", "present",  // 40 to 70: the tick due at 60 waits for it
                                             "tick", "present",        // 70
                                             "move 1 3,5", "present",  // 75 to 105
                                             "press 2", "tick"}))
      << "a press that draws nothing presents nothing";
  EXPECT_EQ(d.ticks[1].delivered, 70 * kMs);
  EXPECT_EQ(d.ticks[2].delivered, 135 * kMs) << "a tick due while a handler runs comes as it returns";
}

// An event that ends a wait just as a tick falls due is handled before that
// tick, not dropped for it.
TEST(FrameLoop, TheEventThatEndsAWaitAsATickFallsDueIsHandledFirst) {
  FakeDesktop d;
  d.events = {{60 * kMs - 200, Move(0, 7, 7)}, {60 * kMs - 100, Move(0, 8, 8)}};
  d.Run(3);
  EXPECT_EQ(d.log, (std::vector<std::string>{"tick", "present", "move 0 7,7", "present", "tick", "present",
                                             "move 0 8,8", "present", "tick"}));
}

// A title with nothing new sleeps until input; its next tick then keeps to
// the grid the sleep began on, as if the ticks slept through had run.
TEST(FrameLoop, TheTitleSleepsUntilInputAndItsNextTickKeepsTheGrid) {
  struct Case {
    std::int64_t input_at_us, next_due_ms;
  } cases[] = {
      {100 * kMs, 120},            // before the tick the sleep began with
      {121 * kMs, 180},            // after it
      {10'000 * kMs + 7, 10'020},  // many ticks later
      {120 * kMs - 400, 180},      // within its leeway: slept through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input_at_us);
    FakeDesktop d;
    d.waits_for_input = [&d](int ticks) { return ticks == 2 && !d.events.empty(); };  // until the pointer moved
    d.events = {{c.input_at_us, Move(0, 300, 200)}};
    d.Run(3);
    ASSERT_EQ(d.ticks.size(), 3u);
    EXPECT_EQ(d.ticks[1].due, 60 * kMs);
    EXPECT_EQ(d.ticks[2].due, c.next_due_ms * kMs);
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"tick", "present", "tick", "present", "move 0 300,200", "present", "tick"}));
  }
}

// Closing, by the player or from a handler, ends the loop as that handler
// returns, with nothing more presented; a window closed before it was shown
// runs no tick.
TEST(FrameLoop, ClosingEndsTheLoopAfterTheRunningHandler) {
  FakeDesktop d;
  d.press_closes = true;
  d.events = {{30 * kMs, Press(MouseButton::kLeft)}, {30 * kMs, Move(0, 1, 1)}};
  d.Run(100);
  EXPECT_EQ(d.log, (std::vector<std::string>{"tick", "present", "press 1"}));

  FakeDesktop by_player;
  by_player.events = {{30 * kMs, Input::Closed()}, {30 * kMs, Move(0, 1, 1)}};
  by_player.Run(100);
  EXPECT_EQ(by_player.log, (std::vector<std::string>{"tick", "present"}));

  FakeDesktop closed;
  closed.closed = true;
  EXPECT_TRUE(closed.Play(100));
  EXPECT_TRUE(closed.log.empty());

  FakeDesktop gone;
  gone.events = {{30 * kMs, Input::Closed("the display went away")}};
  const Outcome ended = gone.Play(100);
  EXPECT_EQ(ended.Why(), "the display went away") << "the line for the player, from the wait that saw it";
}

// A desktop that cannot wait (the browser) hands control back to its system
// at the first wait, and steps the loop from its timer and its events: each
// step says what to wait for next, the next due time on the grid, input
// alone while the title sleeps, or nothing once the window closes.
TEST(FrameLoop, StepsRunFromCallbacksSayWhatToWaitForNext) {
  struct HandedBack {
    FrameWait wait;
  };
  struct CalledBack final : HeadlessHost {
    Input Wait(const FrameWait& wait) override { throw HandedBack{wait}; }
  } page;
  std::int64_t now = 1000 * kMs;
  Surface shown(4, 4);
  int ticks = 0;
  bool title_sleeps = false;
  GameHandlers game;
  game.tick = [&] { shown.FillBox(0, 0, 0, 0, static_cast<Color>(++ticks)); };
  game.mouse_down = [&](int, float, float) { shown.FillBox(1, 1, 1, 1, 9); };
  game.waits_for_input = [&title_sleeps] { return title_sleeps; };
  FrameLoop loop(page, shown, game, kTickPeriodUs, [&now] { return now; });

  FrameWait wait;
  try {
    static_cast<void>(loop.Run());
    ADD_FAILURE() << "the first wait hands control back";
  } catch (const HandedBack& handed) {
    wait = handed.wait;
  }
  EXPECT_EQ(ticks, 1) << "the first tick comes at once";
  EXPECT_EQ(wait.until, FrameWait::Until::kDueTime);
  EXPECT_EQ(wait.due_us, 1060 * kMs);
  now = 1030 * kMs;  // a timer that fired early
  wait = loop.Step(Input{});
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(wait.due_us, 1060 * kMs);

  now = 1060 * kMs;
  title_sleeps = true;
  wait = loop.Step(Input{});
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(wait.until, FrameWait::Until::kInput) << "no timer while the title sleeps";

  // A press long after: the next tick keeps to the grid the sleep began on.
  now = 1250 * kMs;
  title_sleeps = false;
  const int presents = page.changes_presented;
  wait = loop.Step(Press(MouseButton::kLeft));
  EXPECT_EQ(ticks, 2) << "no tick slept through comes late";
  EXPECT_EQ(wait.until, FrameWait::Until::kDueTime);
  EXPECT_EQ(wait.due_us, 1300 * kMs);
  EXPECT_EQ(page.changes_presented, presents + 1) << "the press presented once";

  now = 1300 * kMs;
  EXPECT_EQ(loop.Step(Input::Closed()).until, FrameWait::Until::kClosed);
  EXPECT_EQ(ticks, 2) << "no tick once the window is closing";
}

}  // namespace
