// What reaches the real window: every pixel of the game's picture, again
// after another window has covered part of it, and ticks that keep to their
// grid while the title sleeps and while a game runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "game_session.h"
#include "platform/random.h"
#include "support/board_access.h"
#include "support/game_font.h"
#include "support/headless_host.h"
#include "support/pixels.h"
#include "support/scene.h"
#include "traced_ticks.h"
#include "window/frm_game.h"

namespace {

constexpr std::uint32_t kSeed = 4242;
// The time value changes every tenth frame, so the window and the headless
// game are compared everywhere else than in its area.
constexpr Rect kTimeValue = kTimeArea.area;

// The same game played headless from the same seed.
struct HeadlessGame {
  Scene scene{{.seed = kSeed}};
  FrmGame& frm = scene.frm;
  // Each returns what went wrong, empty when the board came to wait for the
  // next press.
  std::string StartEndless() {
    frm.MouseMove(0, 0, static_cast<float>(OnMenuItem(0).x), static_cast<float>(OnMenuItem(0).y));
    frm.Timer();
    frm.MouseDown(1, 0, static_cast<float>(OnMenuItem(0).x), static_cast<float>(OnMenuItem(0).y));
    return TickUntilWaiting();
  }
  std::string Press(Point p) {
    frm.MouseDown(1, 0, static_cast<float>(p.x), static_cast<float>(p.y));
    frm.Timer();
    return TickUntilWaiting();
  }
  // A frame, then frames until the board waits.
  std::string TickUntilWaiting() {
    frm.Timer();
    return RunFramesUntil(scene.board, {BoardState::Waiting}, 100, [this] { frm.Timer(); });
  }
};

// Whether the window shows `expected` pixel for pixel outside the time value.
PictureCheck ShowsExactly(const Surface& expected) {
  return [&expected](const Surface& shot) -> ::testing::AssertionResult {
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        const bool in_time = x >= kTimeValue.x0 && x < kTimeValue.x1 && y >= kTimeValue.y0 && y < kTimeValue.y1;
        if (in_time || shot.Pixel(x, y) == expected.Pixel(x, y)) continue;
        if (differ++ == 0) first_x = x, first_y = y;
      }
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from the headless game's, the first at ("
                                         << first_x << "," << first_y << ")";
  };
}

TEST(PresentTest, TheWindowShowsEveryPixelOfTheGamesPicture) {
  GameSession game;
  LaunchOptions options;
  options.seed = kSeed;
  ASSERT_TRUE(game.Launch(options));
  HeadlessGame headless;
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  ASSERT_EQ(headless.StartEndless(), "");
  EXPECT_TRUE(game.WaitUntilShown(ShowsExactly(headless.frm.PicGame)));
  // Placements change single cells, the previews and the marks around them.
  for (const Point cell : {CellMiddle(2, 2), CellMiddle(3, 3), CellMiddle(4, 2)}) {
    ASSERT_TRUE(game.PressAt(cell, 1));
    ASSERT_EQ(headless.Press(cell), "");
    EXPECT_TRUE(game.WaitUntilShown(ShowsExactly(headless.frm.PicGame)));
  }
}

// Polls what the screen shows where the game's window lies until `check`
// holds, up to five seconds.
::testing::AssertionResult ScreenUnderShows(GameSession& game, const PictureCheck& check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  ::testing::AssertionResult last = ::testing::AssertionFailure() << "the screen could not be read";
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<Surface> shot = game.X().CaptureScreenUnder(game.Window())) {
      last = check(*shot);
      if (last) return last;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return last;
}

// The title sleeps while nothing changes on it, so nothing but the uncovering
// itself can bring the covered part back.
TEST(PresentTest, APartUncoveredByAnotherWindowShowsTheGameAgain) {
  GameSession game;
  ASSERT_TRUE(game.Launch());
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  constexpr Color kCoverColor = 0xFF00FF;
  const auto count_cover = [](const Surface& shot) {
    return CountColor(shot, Block(0, 0, shot.Width(), shot.Height()), kCoverColor);
  };
  struct Cover {
    const char* what;
    int x, y, width, height;
  } covers[] = {
      {"the left half", at->x - 20, at->y - 20, at->width / 2 + 20, at->height + 40},
      {"one row of the menu", at->x + 100, at->y + 240, 400, 1},
      {"a block inside", at->x + 200, at->y + 100, 64, 64},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    const XWindow cover = game.X().CoverWith(c.x, c.y, c.width, c.height, kCoverColor);
    EXPECT_TRUE(ScreenUnderShows(game, [&](const Surface& shot) -> ::testing::AssertionResult {
      if (count_cover(shot) > 0) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the covering window is not seen over the game";
    }));
    game.X().Destroy(cover);
    EXPECT_TRUE(ScreenUnderShows(game, [&](const Surface& shot) -> ::testing::AssertionResult {
      if (const int left = count_cover(shot)) return ::testing::AssertionFailure() << left << " pixels still show the covering window";
      return ShowsTitleScreen(shot);
    }));
  }
}

bool OnTheGrid(double due_ms, double grid_ms) {
  const double steps = (due_ms - grid_ms) / 60.0;
  return std::abs(steps - std::round(steps)) < 1e-4;
}

// The trace file of one test, gone with it however the test ends.
struct TraceFile {
  std::string path = ::testing::TempDir() + "rokumasu-ticks-" + std::to_string(::getpid()) + ".txt";
  ~TraceFile() { std::remove(path.c_str()); }
};

// Polls until the trace has held the same number of ticks for half a second,
// up to five seconds; the number then, or nothing if it kept growing.
std::optional<std::size_t> TicksOnceTheyStop(const std::string& path) {
  std::size_t seen = TracedTicks(path).size();
  auto still_since = std::chrono::steady_clock::now();
  const auto deadline = still_since + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t now = TracedTicks(path).size();
    if (now != seen) {
      seen = now;
      still_since = std::chrono::steady_clock::now();
    } else if (seen > 0 && std::chrono::steady_clock::now() - still_since >= std::chrono::milliseconds(500)) {
      return seen;
    }
  }
  return std::nullopt;
}

// The loop, not only the rule it uses: ticks come on one grid of 60 ms
// steps, never two for one step and never early, and leave the grid only
// after a tick a whole period late; the first tick after the title has slept
// until the pointer moved is on the grid too.
TEST(PresentTest, TicksKeepToOneGridThroughTheTitlesSleepAndAGame) {
  GameSession game;
  const TraceFile trace;
  LaunchOptions options;
  options.tick_trace_file = trace.path;
  ASSERT_TRUE(game.Launch(options));
  const std::optional<std::size_t> title_ticks = TicksOnceTheyStop(trace.path);
  ASSERT_TRUE(title_ticks) << "a title with nothing new keeps ticking";
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const std::vector<TracedTick> ticks = TracedTicks(trace.path);
  ASSERT_GE(ticks.size(), *title_ticks + 20);
  EXPECT_TRUE(OnTheGrid(ticks[*title_ticks].due_ms, ticks[*title_ticks - 1].due_ms))
      << "the first tick after the sleep left the grid";
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double gap = ticks[i].due_ms - ticks[i - 1].due_ms;
    const bool previous_a_period_late = ticks[i - 1].delivered_ms >= ticks[i - 1].due_ms + 60.0 - 1e-3;
    EXPECT_GE(gap, 60.0 - 1e-3) << "tick " << i << " stacked on the one before";
    EXPECT_GE(ticks[i].delivered_ms, ticks[i].due_ms - 0.5 - 1e-3) << "tick " << i << " came early";
    if (i != *title_ticks && !previous_a_period_late) {
      EXPECT_NEAR(gap, 60.0, 1e-3) << "tick " << i << " left the grid after an on-time tick";
    }
  }
}

}  // namespace
