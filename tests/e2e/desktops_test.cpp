// The game on the desktops a Linux player may use beyond the bare X server and weston (window managers on X, and
// sway, natively and through its Xwayland): on each, the window is 640 x 480 and keeps that size under the requests the
// desktop offers, or fills the size the desktop imposes with the picture in its middle and gets its own size back; its
// frame is centred; a press lands on its cell; and the window names the desktop entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game_session.h"

namespace {

using Clock = std::chrono::steady_clock;
// A desktop carries out a request within a few frames of its own.
constexpr std::chrono::milliseconds kSettleTimeout{3000};
constexpr std::chrono::milliseconds kPollPeriod{50};
constexpr int kMiddleCol = 2, kMiddleRow = 2;  // a target of every opening

class DesktopTest : public ::testing::TestWithParam<TestedDesktop> {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Launch(On(GetParam()))); }

  // The window's pixels: on X its client area, on sway its part of the output.
  std::optional<WindowGeometry> WindowSize() {
    if (!GetParam().sway) return game.X().GeometryOf(game.Window());
    if (!game.FindPictureOnOutput()) return std::nullopt;
    const Rect& r = game.WindowOnOutput();
    return WindowGeometry{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
  }

  // Waits until the window's size is one that `wanted` takes.
  ::testing::AssertionResult WaitForSize(const std::function<bool(int w, int h)>& wanted, const char* what) {
    const Clock::time_point deadline = Clock::now() + kSettleTimeout;
    std::optional<WindowGeometry> g;
    for (;;) {
      g = WindowSize();
      if (g && wanted(g->width, g->height)) return ::testing::AssertionSuccess();
      if (Clock::now() >= deadline) break;
      std::this_thread::sleep_for(kPollPeriod);
    }
    return ::testing::AssertionFailure() << "the window is not " << what << " within " << kSettleTimeout.count()
                                         << " ms: it is " << (g ? std::to_string(g->width) : std::string("?")) << " x "
                                         << (g ? std::to_string(g->height) : std::string("?"));
  }

  // Waits until the window has a size that `wanted` takes and shows what
  // `check` wants there: on sway the window may still move once it has its
  // size, and the picture is looked for again until it is found whole.
  ::testing::AssertionResult WaitUntilShownAtSize(const std::function<bool(int w, int h)>& wanted, const char* what,
                                                  const PictureCheck& check) {
    if (::testing::AssertionResult sized = WaitForSize(wanted, what); !sized) return sized;
    const Clock::time_point deadline = Clock::now() + kSettleTimeout;
    for (;;) {
      ::testing::AssertionResult shown = game.WaitUntilShown(check, std::chrono::milliseconds(300));
      if (shown || Clock::now() >= deadline) return shown;
      if (::testing::AssertionResult sized = WaitForSize(wanted, what); !sized) return sized;
    }
  }

  GameSession game;
};

bool OwnSize(int w, int h) { return w == kGameWidth && h == kGameHeight; }
bool Larger(int w, int h) { return w >= kGameWidth && h >= kGameHeight && !OwnSize(w, h); }

// What a desktop does with the window's size for a request.
enum class Answer {
  kKeeps,      // the window keeps its own size
  kImposes,    // the desktop gives it a size of its own (tiling, full screen), which the game fills
  kMayImpose,  // either: window managers differ (fluxbox maximises a window of one size, openbox does not)
};

// What the player may ask of the desktop about the window, and how it is taken back.
struct Request {
  const char* name;
  std::function<::testing::AssertionResult(GameSession&)> ask;
  std::function<::testing::AssertionResult(GameSession&)> undo;
  Answer answer;
};

::testing::AssertionResult Sent(bool sent) {
  return sent ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the request could not be sent";
}

std::function<::testing::AssertionResult(GameSession&)> XState(bool add, std::vector<std::string> states) {
  return
      [add, states](GameSession& game) { return Sent(game.X().AskWindowManagerForState(game.Window(), add, states)); };
}

std::function<::testing::AssertionResult(GameSession&)> XSize(int width, int height) {
  return [width, height](GameSession& game) {
    return Sent(game.X().AskWindowManagerForSize(game.Window(), width, height));
  };
}

std::function<::testing::AssertionResult(GameSession&)> SwayCommand(const std::string& command) {
  return [command](GameSession& game) { return game.SwayCompositor().Command("[title=\"ロクマス\"] " + command); };
}

::testing::AssertionResult Nothing(GameSession&) { return ::testing::AssertionSuccess(); }

const std::vector<std::string> kMaximised{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
const std::vector<std::string> kFullScreen{"_NET_WM_STATE_FULLSCREEN"};

std::vector<Request> RequestsOn(const TestedDesktop& desktop) {
  if (desktop.sway) {
    return {
        {"tiled", SwayCommand("floating disable"), SwayCommand("floating enable"), Answer::kImposes},
        {"full screen", SwayCommand("fullscreen enable"), SwayCommand("fullscreen disable"), Answer::kImposes},
        // A Wayland window of one size is not resized, and there is nothing to take back; an X window is, and
        // floating it anew gives it its own size back.
        desktop.xwayland ? Request{"resized", SwayCommand("resize set 800 600"),
                                   SwayCommand("floating disable, floating enable"), Answer::kImposes}
                         : Request{"resized", SwayCommand("resize set 800 600"), Nothing, Answer::kKeeps},
    };
  }
  return {
      {"maximised", XState(true, kMaximised), XState(false, kMaximised), Answer::kMayImpose},
      {"resized", XSize(800, 600), XSize(kGameWidth, kGameHeight), Answer::kMayImpose},
      {"full screen", XState(true, kFullScreen), XState(false, kFullScreen), Answer::kMayImpose},
  };
}

TEST_P(DesktopTest, ThePictureIsTheWholeWindowAndAPressLandsOnItsCell) {
  ASSERT_TRUE(WaitForSize(OwnSize, "640 x 480"));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(game.PressAt(CellMiddle(kMiddleCol, kMiddleRow), 1));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) -> ::testing::AssertionResult {
    const CellLook cell = ReadPanel(shot, CellCorner(kMiddleCol, kMiddleRow));
    if (cell.kind == CellKind::WhiteFace) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pressed cell shows " << Describe(cell);
  }));
}

// Under each request the window either keeps its 640 x 480, or fills the size the desktop imposes with the picture
// in its middle and the background colour around it, where the pointer still finds the menu; taken back, the
// window is 640 x 480 again and shows the whole picture.
TEST_P(DesktopTest, TheWindowKeepsItsSizeOrFillsTheOneImposedAndGetsItBack) {
  game.ReadLargerWindowsInTheirMiddle();
  for (const Request& request : RequestsOn(GetParam())) {
    SCOPED_TRACE(request.name);
    ASSERT_TRUE(request.ask(game));
    // What a request does shows within a few frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::optional<WindowGeometry> now = WindowSize();
    ASSERT_TRUE(now);
    const bool imposed = !OwnSize(now->width, now->height);
    if (request.answer != Answer::kMayImpose) {
      ASSERT_EQ(imposed, request.answer == Answer::kImposes) << "the window is " << now->width << " x " << now->height;
    }
    if (imposed) {
      ASSERT_TRUE(WaitUntilShownAtSize(Larger, "larger than 640 x 480", ShowsTitleScreen));
      ASSERT_TRUE(game.PointAt(OnMenuItem(1)));
      EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, 1); }));
      if (!GetParam().sway || GetParam().xwayland) {
        // The margin: the window's pixels beyond the picture's, in the background colour.
        const std::optional<Surface> whole = game.X().Capture(game.Window());
        ASSERT_TRUE(whole);
        const Rect picture = AreaOfColor(*whole, Shade::Background);
        EXPECT_EQ(picture.x1 - picture.x0, whole->Width()) << "the margin is not all background";
        EXPECT_EQ(picture.y1 - picture.y0, whole->Height()) << "the margin is not all background";
      }
    }
    ASSERT_TRUE(request.undo(game));
    EXPECT_TRUE(WaitUntilShownAtSize(OwnSize, "640 x 480 again", ShowsTitleScreen));
  }
}

TEST_P(DesktopTest, TheWindowNamesTheDesktopEntry) {
  if (GetParam().sway && !GetParam().xwayland) {
    EXPECT_TRUE(game.SwayCompositor().Command(std::string("[app_id=\"") + ROKUMASU_APP_ID + "\"] focus"))
        << "no window of app_id " << ROKUMASU_APP_ID;
    return;
  }
  const std::vector<std::string> names = game.X().ClassOf(game.Window());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "rokumasu");
  EXPECT_EQ(names[1], ROKUMASU_APP_ID);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest, ::testing::ValuesIn(LinuxDesktops()),
                         [](const ::testing::TestParamInfo<TestedDesktop>& tried) {
                           return std::string(tried.param.name);
                         });

// On X the frame the window manager draws is centred on the screen, its middle within a pixel of the screen's. Not on
// sway's Xwayland: sway puts every floating window's client area in the middle of the output, whatever the window
// asks for, and its title bar stands above that.
class FrameTest : public ::testing::TestWithParam<TestedDesktop> {};

TEST_P(FrameTest, TheFrameIsCentredOnTheScreen) {
  GameSession game;
  ASSERT_TRUE(game.Launch(On(GetParam())));
  EXPECT_TRUE(FrameIsCentred(game));
  const std::optional<WindowGeometry> client = game.X().GeometryOf(game.Window());
  const std::optional<WindowGeometry> frame = game.X().FramedGeometryOf(game.Window());
  ASSERT_TRUE(client && frame);
  EXPECT_GT(frame->width * frame->height, client->width * client->height) << "the window manager drew no frame";
}

// Where the window manager tells them, a window of one size offers neither
// maximising nor resizing: the window asks for neither (_MOTIF_WM_HINTS),
// beside its size limits, which not every window manager reads that way.
TEST_P(FrameTest, TheWindowManagerOffersNeitherMaximisingNorResizing) {
  // fvwm3's own settings have it read none of what a window asks of its
  // frame (no MwmFunctions style): it offers both, and its maximising keeps
  // the window's one size.
  if (std::string(GetParam().name) == "Fvwm3") GTEST_SKIP() << "fvwm3's settings ignore the window's hints";
  GameSession game;
  ASSERT_TRUE(game.Launch(On(GetParam())));
  const std::optional<std::vector<std::string>> allowed = game.X().AtomsOf(game.Window(), "_NET_WM_ALLOWED_ACTIONS");
  if (!allowed) GTEST_SKIP() << "the window manager tells no allowed actions";
  for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_EQ(std::find(allowed->begin(), allowed->end(), action), allowed->end()) << action << " is offered";
  }
}

// Every window manager of the tests on X, and enlightenment, which is played
// only here: it starts slowly, and tells its frame only once it has framed
// the window, otherwise than it answered before.
std::vector<TestedDesktop> XDesktops() {
  std::vector<TestedDesktop> on_x;
  for (const TestedDesktop& desktop : LinuxDesktops()) {
    if (!desktop.wayland && !desktop.sway) on_x.push_back(desktop);
  }
  on_x.push_back(TestedDesktop{"Enlightenment", false, nullptr, true, "enlightenment"});
  return on_x;
}

INSTANTIATE_TEST_SUITE_P(Desktops, FrameTest, ::testing::ValuesIn(XDesktops()),
                         [](const ::testing::TestParamInfo<TestedDesktop>& tried) {
                           return std::string(tried.param.name);
                         });

}  // namespace
