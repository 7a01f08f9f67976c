// The game running in its real window on a private X server, looked at and
// played with the pointer as a player would. Every wait polls the screen up
// to a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "compositor.h"
#include "screen_reading.h"
#include "sway.h"
#include "tested_game.h"
#include "x_display.h"

inline constexpr std::chrono::milliseconds kShowTimeout{5000};

// A condition on a captured picture, saying what it missed.
using PictureCheck = std::function<::testing::AssertionResult(const Surface&)>;

// How a test's game is started: on what screen, under what window manager
// or compositor, with what command line, at what scale.
struct LaunchOptions {
  std::optional<std::uint32_t> seed;  // else ROKUMASU_SEED, else a fresh one
  ScreenShape screen;
  bool openbox = false;          // the window manager, started on the test's screen first
  // Or another window manager by name: openbox, fluxbox, i3, fvwm3,
  // kwin_x11, twm, icewm, xfwm4 or enlightenment, each started with its own
  // settings and home directory.
  const char* window_manager = nullptr;
  // Or the tests' own window manager, with these ways of the real ones
  // (scripted_window_manager.cpp).
  std::vector<std::string> scripted_window_manager;
  bool picture_readable = true;  // false when the window will not fit on the screen
  // Commands run on the screen before the game starts, such as xrandr's.
  std::vector<std::vector<std::string>> before_game;
  // When set, the game runs with ROKUMASU_TICK_TRACE=1, its stderr going to
  // this file.
  std::string tick_trace_file;
  // The game on weston (inside the test's X server) alone, with no X display.
  bool wayland = false;
  // The game on sway, headless, alone, with no X display.
  bool sway = false;
  // With sway: the game a client of sway's Xwayland instead, with no
  // Wayland socket, so that SDL picks X.
  bool xwayland = false;
  int output_scale = 1;           // weston's output's scale
  std::string x_resources;        // loaded into the X server with xrdb first, such as "Xft.dpi: 192"
  std::vector<std::string> args;  // the game's command line
  // NAME=value for the game's environment beside the session's own.
  std::vector<std::string> environment;
  // Variables of the session's own taken out of the game's environment.
  std::vector<std::string> unset;
  // Shell redirections of the game's standard streams, such as "2>&-".
  std::string streams;
  // Run by the same shell (bash) before the game, such as "ulimit -f 1;".
  std::string shell;
  // A descriptor the redirections may name, open in the game under its own number.
  int inherited_fd = -1;
  // Each picture pixel is expected as a square of scale × scale screen
  // pixels: the session reads the picture back at 640 × 480 (after checking
  // that each square is of one colour) and points at squares' corners.
  int scale = 1;
};

// The game's session on `desktop`, as LaunchOptions.
LaunchOptions On(const TestedDesktop& desktop);

class GameSession {
 public:
  GameSession() = default;
  // Stops the game and the server, whatever state they are in.
  ~GameSession();

  // Starts the server and the game, finds the game's window and waits for
  // the title screen (where the window fits on the screen). The game draws
  // from `seed`, or from ROKUMASU_SEED when the test is run with it, or from
  // a fresh seed.
  ::testing::AssertionResult Launch(std::optional<std::uint32_t> seed = std::nullopt);
  ::testing::AssertionResult Launch(const LaunchOptions& options);

  XClient& X() { return *x_; }
  // sway, when the game runs on it.
  Sway& SwayCompositor() { return *sway_; }
  // The game's X window (on sway's Xwayland too); on weston the root of the
  // X server that shows the compositor's output.
  XWindow Window() const { return window_; }
  ChildProcess& Game() { return *game_; }
  const std::string& DisplayName() const;

  // Captures the window until `check` holds, up to `timeout`. On failure the
  // last picture is kept as a PNG file, named in the message.
  ::testing::AssertionResult WaitUntilShown(const PictureCheck& check,
                                            std::chrono::milliseconds timeout = kShowTimeout);
  // The picture that the last wait ended on.
  const Surface& Picture() const { return picture_; }
  // On Wayland: finds the picture on the compositor's output again, after
  // the compositor has given the window another size. The window's pixels
  // are the area of the output in the background colour (the title's and the
  // game's edges are background, and so is the margin around the picture in
  // a window larger than it); the picture is found in its middle.
  ::testing::AssertionResult FindPictureOnOutput();
  // On X: from now on a window larger than the picture (given another size
  // by the window manager) is read and pointed at in its middle, where the
  // game puts the picture; else such a window fails every wait.
  void ReadLargerWindowsInTheirMiddle() { larger_windows_ = true; }
  // On Wayland: the window's pixels on the output, as last found.
  const Rect& WindowOnOutput() const { return window_on_output_; }

  // The pointer, through the X test extension as xdotool drives it; x and y
  // are pixels of the picture (at the top-left of their square).
  ::testing::AssertionResult PointAt(Point p);
  ::testing::AssertionResult PressAt(Point p, int x_button);
  // Presses and releases `x_button` where the pointer is.
  ::testing::AssertionResult Click(int x_button);
  // Ends the compositor the game is a client of (on Wayland).
  void EndCompositor() { compositor_->End(); }
  // Any other xdotool command on this server, such as windowunmap.
  ::testing::AssertionResult RunXdotool(const std::vector<std::string>& args);

  // Points at a menu item, waits until the title highlights it, and presses.
  ::testing::AssertionResult ChooseMenuItem(int item, int x_button);
  // Chooses a mode on the title menu and waits until the game screen names it.
  ::testing::AssertionResult StartGame(GameMode mode, int x_button);

 private:
  ::testing::AssertionResult StartScreen(const LaunchOptions& options);
  ::testing::AssertionResult StartWindowManager(const std::string& name);
  ::testing::AssertionResult StartScriptedWindowManager(const std::vector<std::string>& ways);
  ::testing::AssertionResult LaunchGame(const LaunchOptions& options);
  ::testing::AssertionResult FindWindow();
  ::testing::AssertionResult PointerIntoOutput();
  std::optional<Surface> CaptureOutput();
  std::optional<Surface> CaptureScreen(std::string& missed);
  std::vector<std::string> MoveTo(Point p) const;
  std::string KeepPicture(const Surface& shot) const;

  std::unique_ptr<Compositor> compositor_;
  std::unique_ptr<Sway> sway_;
  std::filesystem::path window_manager_home_;
  std::unique_ptr<VirtualScreen> screen_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<ChildProcess> window_manager_;
  std::unique_ptr<ChildProcess> game_;
  XWindow window_ = 0;
  // Where the picture's top-left lies on the compositor's output, and the window's pixels there.
  Point on_output_;
  Rect window_on_output_;
  bool larger_windows_ = false;
  // Where the picture lies in the game's X window.
  Point InWindow() const;
  int scale_ = 1;
  Surface picture_;
};

// Waits until the frame around the game's X window (as FramedGeometryOf
// reads it) has its middle within half a pixel of the screen's: a window
// manager may frame the window, or tell its frame, some time after showing it.
::testing::AssertionResult FrameIsCentred(GameSession& game);

// Whether `program` ends with status 0 within the tested game's end timeout.
::testing::AssertionResult EndsWithStatusZero(ChildProcess& program);

// Each test has its own server and game.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Launch()); }
  GameSession game;
};
