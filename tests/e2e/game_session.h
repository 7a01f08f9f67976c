// The game running in its real window on a private X server, looked at and
// played with the pointer as a player would. Every wait polls the screen up
// to a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "screen_reading.h"
#include "x_display.h"

inline constexpr std::chrono::milliseconds kShowTimeout{5000};
// Ending the program, once asked, takes a frame or two.
inline constexpr std::chrono::milliseconds kEndTimeout{2000};

// A condition on a captured picture, saying what it missed.
using PictureCheck = std::function<::testing::AssertionResult(const Surface&)>;

// How a test's game is started: on what screen, under what window manager.
struct LaunchOptions {
  std::optional<std::uint32_t> seed;  // else ROKUMASU_SEED, else a fresh one
  ScreenSpec screen;
  bool openbox = false;  // the window manager, started on the test's screen first
  bool picture_readable = true;  // false when the window will not fit on the screen
  // Commands run on the screen before the game starts, such as xrandr's.
  std::vector<std::vector<std::string>> before_game;
  // When set, the game runs with ROKUMASU_TICK_TRACE=1, its stderr going to
  // this file.
  std::string tick_trace_file;
};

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
  XWindow Window() const { return window_; }
  ChildProcess& Game() { return *game_; }
  const std::string& DisplayName() const { return screen_->Name(); }

  // Captures the window until `check` holds, up to `timeout`. On failure the
  // last picture is kept as a PNG file, named in the message.
  ::testing::AssertionResult WaitUntilShown(const PictureCheck& check,
                                            std::chrono::milliseconds timeout = kShowTimeout);
  // The picture that the last wait ended on.
  const Surface& Picture() const { return picture_; }

  // The pointer, through the X test extension as xdotool drives it; x and y
  // are pixels of the window.
  ::testing::AssertionResult PointAt(Point p);
  ::testing::AssertionResult PressAt(Point p, int x_button);
  // Any other xdotool command on this server, such as windowunmap.
  ::testing::AssertionResult RunXdotool(const std::vector<std::string>& args);

  // Points at a menu item, waits until the title highlights it, and presses.
  ::testing::AssertionResult ChooseMenuItem(int item, int x_button);
  // Chooses a mode on the title menu and waits until the game screen names it.
  ::testing::AssertionResult StartGame(GameMode mode, int x_button);

 private:
  ::testing::AssertionResult StartScreen(const LaunchOptions& options);
  ::testing::AssertionResult StartOpenbox();
  ::testing::AssertionResult LaunchGame(const LaunchOptions& options);
  ::testing::AssertionResult FindWindow();
  std::string KeepPicture(const Surface& shot) const;

  std::unique_ptr<VirtualScreen> screen_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<ChildProcess> window_manager_;
  std::unique_ptr<ChildProcess> game_;
  XWindow window_ = 0;
  Surface picture_;
};

// Each test has its own server and game.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Launch()); }
  GameSession game;
};
