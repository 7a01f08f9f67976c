// The game on screens other than the usual one and under a real window
// manager: its caption as X clients read it, where its frame lands, and its
// colours on screens of 10 bits per channel and of 16 bits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game_session.h"
#include "support/scene.h"

namespace {

// What a program printed on stderr, and how it ended.
struct GameRun {
  std::optional<ExitStatus> end;
  std::string err;
};

GameRun RunGameOn(const std::string& display) {
  const std::string err_path = ::testing::TempDir() + "rokumasu-e2e-stderr-" + std::to_string(getpid()) + ".txt";
  GameRun run;
  run.end =
      RunCommand(WithStderrTo(err_path, Tested().command), EnvironmentFor(display), std::chrono::milliseconds(10000));
  std::ifstream in(err_path);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  unlink(err_path.c_str());
  return run;
}

constexpr char kCaption[] = "ロクマス";

// The frame's top-left and size, from the client area and the frame
// extents the window manager set.
struct FrameOnScreen {
  int x = 0, y = 0, width = 0, height = 0;
};

::testing::AssertionResult FrameOf(GameSession& game, FrameOnScreen& frame) {
  const std::optional<FrameExtents> e = game.X().FrameExtentsOf(game.Window());
  const std::optional<WindowGeometry> g = game.X().GeometryOf(game.Window());
  if (!e || !g) return ::testing::AssertionFailure() << "no _NET_FRAME_EXTENTS or no geometry";
  if (e->top == 0) return ::testing::AssertionFailure() << "openbox drew no title bar";
  frame = FrameOnScreen{g->x - e->left, g->y - e->top, e->left + g->width + e->right, e->top + g->height + e->bottom};
  return ::testing::AssertionSuccess();
}

LaunchOptions UnderOpenbox(ScreenShape screen) {
  LaunchOptions options;
  options.openbox = true;
  options.screen = screen;
  return options;
}

// WM_NAME and WM_ICON_NAME in an encoding that names its characters (SDL
// writes UTF-8 bytes as STRING, Latin-1), beside the UTF-8 properties;
// xdotool, which reads WM_NAME, finds the window by its caption.
TEST(Screens, TheCaptionReadsTheSameInEveryCaptionProperty) {
  GameSession game;
  ASSERT_TRUE(game.Launch(UnderOpenbox({})));
  for (const char* property : {"WM_NAME", "WM_ICON_NAME"}) {
    SCOPED_TRACE(property);
    const std::optional<XClient::TextProperty> text = game.X().Text(game.Window(), property);
    ASSERT_TRUE(text) << "not set";
    EXPECT_TRUE(text->type == "COMPOUND_TEXT" || text->type == "UTF8_STRING") << text->type;
    EXPECT_EQ(text->text, kCaption);
  }
  for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    EXPECT_EQ(game.X().Utf8Text(game.Window(), property), std::optional<std::string>(kCaption)) << property;
  }
  EXPECT_TRUE(game.RunXdotool({"search", "--name", kCaption}));
}

// Under openbox, whose frame is 20 pixels high above the client area and 1
// around the rest, the frame is centred on the screen within a pixel.
TEST(Screens, OpenboxsFrameIsCentredOnTheScreen) {
  GameSession game;
  ASSERT_TRUE(game.Launch(UnderOpenbox({1024, 768, 24})));
  FrameOnScreen frame;
  ASSERT_TRUE(FrameOf(game, frame));
  EXPECT_NEAR(2 * frame.x + frame.width, 1024, 2) << "frame from x = " << frame.x << ", " << frame.width << " wide";
  EXPECT_NEAR(2 * frame.y + frame.height, 768, 2) << "frame from y = " << frame.y << ", " << frame.height << " high";
}

// On a screen lower than the frame the title bar stays on the screen, where
// the player can take hold of it; the frame is still centred across.
TEST(Screens, OnAScreenLowerThanTheFrameTheTitleBarStaysOnIt) {
  GameSession game;
  LaunchOptions options = UnderOpenbox({800, 400, 24});
  options.picture_readable = false;
  ASSERT_TRUE(game.Launch(options));
  FrameOnScreen frame;
  ASSERT_TRUE(FrameOf(game, frame));
  EXPECT_EQ(frame.y, 0);
  EXPECT_NEAR(2 * frame.x + frame.width, 800, 2) << "frame from x = " << frame.x << ", " << frame.width << " wide";
}

// Two monitors side by side on one screen, the right one primary: the frame
// is centred on that one, not across the seam.
TEST(Screens, WithTwoMonitorsTheFrameIsCentredOnThePrimaryOne) {
  GameSession game;
  LaunchOptions options = UnderOpenbox({2560, 1024, 24});
  options.before_game = {{"xrandr", "--setmonitor", "left", "1280/338x1024/270+0+0", "none"},
                         {"xrandr", "--setmonitor", "*right", "1280/338x1024/270+1280+0", "none"}};
  ASSERT_TRUE(game.Launch(options));
  FrameOnScreen frame;
  ASSERT_TRUE(FrameOf(game, frame));
  EXPECT_NEAR(2 * frame.x + frame.width, 2 * 1280 + 1280, 2) << "frame from x = " << frame.x;
  EXPECT_NEAR(2 * frame.y + frame.height, 1024, 2) << "frame from y = " << frame.y;
}

// SDL has no pixel format for a depth-30 screen and gives the window no
// surface of its own; the game draws through an image of the window's
// format, every colour exact.
TEST(Screens, TheTitleShowsItsColoursOnAScreenOfTenBitsPerChannel) {
  GameSession game;
  LaunchOptions options;
  options.screen.depth = 30;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.PointAt(OnMenuItem(1)));
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) {
    const ::testing::AssertionResult title = ShowsTitleScreen(shot);
    return title ? ShowsHighlight(shot, 1) : title;
  }));
  // A game drawn through that image, and an end that lets go of it cleanly.
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(game.X().RequestClose(game.Window()));
  const std::optional<ExitStatus> end = game.Game().WaitForEnd(Tested().end_timeout);
  ASSERT_TRUE(end) << "still running";
  EXPECT_TRUE(end->ExitedWithZero()) << end->Describe();
}

// A 16-bit screen keeps 5 or 6 bits of each channel: every pixel of the
// window is the headless title's own to within one step of those bits,
// read back as X gives them, so that a pixel placed, converted or ordered
// wrongly shows.
TEST(Screens, TheTitleShowsEveryPixelOnAScreenOfSixteenBits) {
  GameSession game;
  LaunchOptions options;
  options.screen.depth = 16;
  options.picture_readable = false;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.PointAt(OnMenuItem(1)));
  Scene headless;
  headless.frm.MouseMove(0, 0, static_cast<float>(OnMenuItem(1).x), static_cast<float>(OnMenuItem(1).y));
  headless.frm.Timer();
  const Surface& title = headless.frm.PicGame;
  EXPECT_TRUE(game.WaitUntilShown([&title](const Surface& shot) -> ::testing::AssertionResult {
    constexpr int kSteps[] = {255 / 31 + 1, 255 / 63 + 1, 255 / 31 + 1};  // red, green, blue
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        bool near = true;
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          const int got = static_cast<int>(shot.Pixel(x, y) >> shift & 0xFF);
          near = near && std::abs(got - static_cast<int>(title.Pixel(x, y) >> shift & 0xFF)) <= kSteps[c];
        }
        if (!near && differ++ == 0) first_x = x, first_y = y;
      }
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from the headless title's, the first at ("
                                         << first_x << "," << first_y << ")";
  }));
}

// A screen of indexed colours cannot show the game's colours: the game says
// so in one line and ends with status 1 rather than show a black window.
TEST(Screens, AScreenOfIndexedColoursIsRefusedInOneLine) {
  std::string error;
  const VirtualScreen screen(error, ScreenShape{640, 480, 8});
  ASSERT_FALSE(screen.Name().empty()) << error;
  const GameRun run = RunGameOn(screen.Name());
  ASSERT_TRUE(run.end) << "the game did not end";
  EXPECT_EQ(run.end->Describe(), "exit status 1");
  EXPECT_EQ(run.err.rfind("rokumasu: cannot draw on this screen: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
