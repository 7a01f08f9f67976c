// A private sway for one test: headless, software-rendered, its output read with grim and pointed at through
// sway's own cursor commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "screen_reading.h"
#include "x_display.h"

// sway with its headless backend, one output of `shape`'s size and, unless
// asked for, no X server. Its seat has no pointer of its own: a virtual
// pointer device is added (pointer_device), which sway's cursor commands then
// move and press. sway refuses to run as root: as root it runs as nobody, in
// a runtime directory that only nobody may enter, which root's clients reach
// all the same.
class Sway {
 public:
  // Starts sway and the pointer device and waits until both are there; with
  // `xwayland`, sway's X server too, open to this process's user. On failure
  // Running() is false and `error` says why.
  Sway(std::string& error, ScreenShape shape = {}, bool xwayland = false);
  ~Sway();
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;

  bool Running() const { return !socket_.empty(); }
  // The environment of a client of sway: its socket and runtime directory,
  // a cursor theme of transparent pointers, and no X display.
  std::vector<std::string> ClientEnvironment() const;
  // With Xwayland: its display's name, and the environment of its X clients
  // (that display, and no Wayland socket, so that SDL picks X); else empty.
  const std::string& XDisplayName() const { return x_display_; }
  std::vector<std::string> XClientEnvironment() const;

  // Runs one of sway's commands, such as "floating disable"; fails with
  // what sway said when it did not carry it out (a criterion matching no
  // window, say).
  ::testing::AssertionResult Command(const std::string& command);
  // The whole output as it shows now.
  std::optional<Surface> Screenshot();
  // Puts the pointer on pixel `p` of the output.
  ::testing::AssertionResult PointAt(Point p);
  // Presses and releases X button `x_button` (1 left, 2 middle, 3 right) where the pointer is.
  ::testing::AssertionResult Click(int x_button);

 private:
  bool Start(const ScreenShape& shape, bool xwayland, std::string& error);
  bool OpenXwayland(std::string& error);
  std::string IpcSocket() const;

  std::filesystem::path runtime_dir_;
  std::string socket_;
  std::string x_display_;
  std::unique_ptr<ChildProcess> sway_;
  std::unique_ptr<ChildProcess> pointer_;
};
