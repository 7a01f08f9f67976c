// A private Wayland compositor for one test: weston, shown in a window of the test's own X server.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "screen_reading.h"
#include "x_display.h"

// A fresh directory only this user may enter, as XDG_RUNTIME_DIR must be;
// empty when none can be made.
std::filesystem::path MakeRuntimeDir();
// The compositor draws the pointer into its output, over the game's
// picture: the game is given a cursor theme whose pointers are transparent,
// written here under `icons`, so that the output shows the picture alone.
void WriteBlankCursorTheme(const std::filesystem::path& icons);
inline constexpr char kBlankCursorTheme[] = "rokumasu-blank";
// Has the program of `env` find that theme under `icons` (a client draws its
// pointers from it).
void UseBlankCursorTheme(std::vector<std::string>& env, const std::filesystem::path& icons);
// The environment of a Wayland client of the compositor at `socket` in
// `runtime_dir`, with that cursor theme and no X display to fall back on.
std::vector<std::string> WaylandClientEnvironment(const std::filesystem::path& runtime_dir, const std::string& socket);

// weston with its x11 backend in a private Xvfb: its output, of `shape`'s
// size, is a window at the screen's top-left, read and pointed at through X.
// (Its headless backend offers no input seat, and SDL 2.26 crashes without
// one.) A strip of the screen below the output is left bare: weston follows
// the X pointer by its moves from where it last came in, so a pointer that
// comes in from there puts weston's pointer where X has it.
class Compositor {
 public:
  // Starts both servers and waits until weston takes clients; on failure
  // XDisplayName() is empty and `error` says why. `scale` is the output's.
  Compositor(std::string& error, ScreenShape shape = {}, int scale = 1);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The X server that shows the output.
  const std::string& XDisplayName() const { return x_name_; }
  // A point of the bare strip below the output.
  Point OffOutput() const { return off_output_; }
  // Ends weston, as the end of a desktop session does, its clients still running.
  void End() { weston_.reset(); }
  // The environment of a client of the compositor: its socket and runtime
  // directory, and no X display to fall back on.
  std::vector<std::string> ClientEnvironment() const;

 private:
  bool Start(const ScreenShape& shape, int scale, std::string& error);

  std::unique_ptr<VirtualScreen> screen_;
  std::filesystem::path runtime_dir_;
  std::string socket_;
  std::unique_ptr<ChildProcess> weston_;
  std::string x_name_;
  Point off_output_;
};
