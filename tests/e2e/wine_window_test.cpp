// The Windows program in its real window under wine, each test on its own Xvfb: the title with its texts, the
// window's caption, icon, size and place, a game whose board is the headless game's from the same seed, --scale, and
// a refusal in a message box. Its ways out are in ending_test.cpp, with the other desktops'.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game_session.h"
#include "stage_plan.h"
#include "support/pixels.h"
#include "window/icon.h"

namespace {

constexpr int kIconSide = 32;
// Wine takes longer than the Linux program to wind a process down.
constexpr std::chrono::milliseconds kWineEndTimeout{10000};
constexpr int kPresses = 6;

// Whether the window's board and panels to come are pixel for pixel the
// headless game's: they hold no text, so both renderers draw them alike.
::testing::AssertionResult ShowsTwinsPlay(const Surface& shot, const Surface& twin) {
  if (!SameArea(shot, twin, kBoardArea)) return ::testing::AssertionFailure() << "the board differs";
  if (!SameArea(shot, twin, kPreviewArea)) return ::testing::AssertionFailure() << "the panels to come differ";
  return ::testing::AssertionSuccess();
}

TEST_F(GameWindowTest, TitleShowsItsTextsAndHighlightsTheItemUnderThePointer) {
  ASSERT_TRUE(game.PointAt(kLeftOfTheMenu));  // left of the menu
  EXPECT_TRUE(game.WaitUntilShown([](const Surface& shot) {
    const ::testing::AssertionResult title = ShowsTitleScreen(shot);
    return title ? ShowsHighlight(shot, kNoItem) : title;
  }));
  for (int item : {1, 0, 2}) {
    SCOPED_TRACE(::testing::Message() << "pointer on item " << item);
    ASSERT_TRUE(game.PointAt(OnMenuItem(item)));
    EXPECT_TRUE(game.WaitUntilShown([item](const Surface& shot) { return ShowsHighlight(shot, item); }));
  }
}

TEST_F(GameWindowTest, WindowIsCaptionedIconedCentredAndOfFixedSize) {
  EXPECT_EQ(game.X().Utf8Text(game.Window(), "_NET_WM_NAME"), std::optional<std::string>("ロクマス"));
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  EXPECT_EQ(at->width, kGameWidth);
  EXPECT_EQ(at->height, kGameHeight);
  // The frame is centred; its caption puts the client area a little lower.
  EXPECT_EQ(at->x, (kScreenWidth - kGameWidth) / 2);
  EXPECT_NEAR(at->y + kGameHeight / 2, kScreenHeight / 2, 32);
  const std::optional<SizeLimits> limits = game.X().SizeLimitsOf(game.Window());
  ASSERT_TRUE(limits);
  EXPECT_TRUE(limits->has_min && limits->has_max);
  EXPECT_EQ(limits->min_width, kGameWidth);
  EXPECT_EQ(limits->max_width, kGameWidth);
  EXPECT_EQ(limits->min_height, kGameHeight);
  EXPECT_EQ(limits->max_height, kGameHeight);
  // Wine hands the window's icons on, each as its width, height and pixels.
  const std::vector<unsigned long> icons = game.X().Cardinals(game.Window(), "_NET_WM_ICON");
  const std::vector<std::uint32_t> drawn = MakeIcon(kIconSide);
  bool found = false;
  for (std::size_t i = 0; i + 2 <= icons.size() && !found;) {
    const std::size_t pixels = static_cast<std::size_t>(icons[i] * icons[i + 1]);
    if (i + 2 + pixels > icons.size()) break;
    found = icons[i] == kIconSide && icons[i + 1] == kIconSide &&
            std::equal(drawn.begin(), drawn.end(), icons.begin() + static_cast<std::ptrdiff_t>(i + 2));
    i += 2 + pixels;
  }
  EXPECT_TRUE(found) << "no 32 x 32 icon with the game's picture among " << icons.size() << " values";
}

// Panels on the left and at the top leave a work area whose middle is not
// the screen's; the frame is centred on the whole screen all the same, as
// on Linux. Wine takes the work area from the root window's _NET_WORKAREA.
TEST(WineScreenTest, TheFrameIsCentredOnTheWholeScreenNotOnTheAreaPanelsLeaveFree) {
  GameSession game;
  LaunchOptions options;
  options.before_game = {
      {"xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", "100,150,1180,874"}};
  ASSERT_TRUE(game.Launch(options));
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x, (kScreenWidth - kGameWidth) / 2);
  EXPECT_NEAR(at->y + kGameHeight / 2, kScreenHeight / 2, 32) << "the client area's top at " << at->y;
}

TEST(WineGameTest, AnEndlessGameFromAPressOnItsItemPlaysAsTheHeadlessGameFromTheSameSeed) {
  constexpr std::uint32_t kSeed = 20261220;
  ReplayedGame twin(kSeed, GameMode::Endless);
  ASSERT_EQ(twin.Stuck(), "") << "the headless twin";
  GameSession game;
  ASSERT_TRUE(game.Launch(kSeed));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  for (int i = 0; i < kPresses && !twin.Over(); ++i) {
    ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return ShowsTwinsPlay(shot, twin.Picture()); }));
    const std::vector<Cell> targets = twin.Targets();
    ASSERT_FALSE(targets.empty());
    const Cell press = targets[static_cast<std::size_t>(i * 5) % targets.size()];
    SCOPED_TRACE(::testing::Message() << "press " << i + 1 << " on " << press.col << "," << press.row);
    ASSERT_TRUE(game.PressAt(CellMiddle(press.col, press.row), 1));
    twin.Press(press);
    ASSERT_EQ(twin.Stuck(), "") << "the headless twin";
  }
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return ShowsTwinsPlay(shot, twin.Picture()); }));
}

// The window's picture read back at `scale` until `check` holds. Wine may
// put an enlarged present on the screen in strips, so a read in the middle
// of one can catch a square half old, half new: such a read is taken again.
::testing::AssertionResult WaitUntilScaledShows(GameSession& game, int scale, const PictureCheck& check) {
  const auto deadline = std::chrono::steady_clock::now() + kShowTimeout;
  std::string missed = "the window could not be read";
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<Surface> shot = game.X().Capture(game.Window())) {
      if (const std::optional<Surface> picture = WholePixels(*shot, scale, missed)) {
        const ::testing::AssertionResult shown = check(*picture);
        if (shown) return shown;
        missed = shown.message();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return ::testing::AssertionFailure() << "not shown within " << kShowTimeout.count() << " ms: " << missed;
}

// --scale as on Linux: each picture pixel a square of whole screen pixels,
// and a press at the enlarged position of a menu item chooses it.
TEST(WineScaleTest, TheScaleOptionEnlargesTheWindowByWholePixelsAndPressesLandOnTheirItems) {
  constexpr int kScale = 2;
  LaunchOptions options;
  options.screen = ScreenShape{2560, 1600, 24};
  options.args = {"--scale", std::to_string(kScale)};
  options.scale = kScale;
  options.picture_readable = false;  // read here, a present at a time
  GameSession game;
  ASSERT_TRUE(game.Launch(options));
  const std::optional<WindowGeometry> at = game.X().GeometryOf(game.Window());
  ASSERT_TRUE(at);
  EXPECT_EQ(at->width, kScale * kGameWidth);
  EXPECT_EQ(at->height, kScale * kGameHeight);
  ASSERT_TRUE(WaitUntilScaledShows(game, kScale, ShowsTitleScreen));
  const Point item = OnMenuItem(static_cast<int>(GameMode::Endless));
  ASSERT_TRUE(game.RunXdotool({"mousemove", "--window", std::to_string(game.Window()), std::to_string(kScale * item.x),
                               std::to_string(kScale * item.y), "click", "1"}));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(WaitUntilScaledShows(game, kScale, [&](const Surface& shot) { return BoardShows(shot, opened); }));
}

// A line for the player comes in a message box, since a program of the
// Windows subsystem has no console; dismissing it ends the program. A
// refused command line comes the same way: started from a shortcut, the
// program has no stderr anyone reads.
struct WineRefusal {
  const char* name;
  std::vector<std::string> args;
  const char* seed;
  const char* status;
};

class WineRefusalTest : public ::testing::TestWithParam<WineRefusal> {};

TEST_P(WineRefusalTest, IsShownInAMessageBoxAndEndsTheProgramOnceDismissed) {
  std::string error;
  VirtualScreen screen(error);
  ASSERT_FALSE(screen.Name().empty()) << error;
  XClient x(screen.Name(), std::chrono::milliseconds(5000));
  ASSERT_TRUE(x.Connected());
  std::vector<std::string> env = EnvironmentFor(screen.Name());
  SetVariable(env, "ROKUMASU_SEED", GetParam().seed);
  std::vector<std::string> command = Tested().command;
  command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());
  ChildProcess program(command, env);
  ASSERT_TRUE(program.Started());
  XWindow box = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!box && std::chrono::steady_clock::now() < deadline && !program.EndedYet()) {
    box = x.FindViewableWindow("ロクマス");
    if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(box) << "no message box named ロクマス";
  const std::optional<WindowGeometry> at = x.GeometryOf(box);
  ASSERT_TRUE(at);
  EXPECT_LT(at->width, kGameWidth) << "a message box, not the game's window";
  EXPECT_FALSE(program.EndedYet()) << "the program waits until the player has read it";
  const std::optional<ExitStatus> pressed =
      RunCommand({"xdotool", "key", "--window", std::to_string(box), "Return"}, env, std::chrono::milliseconds(5000));
  ASSERT_TRUE(pressed && pressed->ExitedWithZero());
  const std::optional<ExitStatus> end = program.WaitForEnd(Tested().end_timeout);
  ASSERT_TRUE(end) << "still running after the box was dismissed";
  EXPECT_EQ(end->Describe(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WineRefusalTest,
                         ::testing::Values(WineRefusal{"BadSeed", {}, "12x", "exit status 1"},
                                           WineRefusal{"UnknownOption", {"--no-such-option"}, "1", "exit status 2"}),
                         [](const ::testing::TestParamInfo<WineRefusal>& tried) { return tried.param.name; });

}  // namespace
