// The desktop (SDL2 on Linux, Win32 on Windows, the page in a browser, one
// folder each beside this file): the game window, the mouse, and presenting
// what changed on the shown surface, run by the shared frame loop
// (platform/frame_loop.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/surface.h"
#include "platform/window_host.h"

// The side of the window's icon, in pixels.
inline constexpr int kWindowIconSide = 32;

// What the game tells the desktop about its window.
struct WindowSetup {
  std::string caption;
  // The name of the game's desktop entry, which the window is known by to
  // window managers, docks and compositors (WM_CLASS, the Wayland app_id).
  std::string app_id;
  std::vector<std::uint32_t> icon;  // kWindowIconSide × kWindowIconSide, 0xAARRGGBB
  int width = 0;                    // the client area until the game sets its own
  int height = 0;
  std::int64_t tick_period_us = 0;
  Color margin = 0;  // around the picture, should the client area be larger
  // Each picture pixel shown as a square of scale × scale screen pixels; 0:
  // as many as the desktop's scale says and the screen holds.
  int scale = 0;
};

// Every desktop shows a picture pixel as a logical pixel of 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

class Desktop : public WindowHost {
 public:
  // Opens a hidden window as `setup` says. Returns null and sets `error` to a
  // line for the player when there is no display to open it on.
  static std::unique_ptr<Desktop> Open(const WindowSetup& setup, std::string& error);
  ~Desktop() override;

  int TwipsPerPixelX() const override { return kTwipsPerPixel; }
  int TwipsPerPixelY() const override { return kTwipsPerPixel; }
  void SetClientSize(int w, int h) override;
  void CentreOnScreen() override;
  void Refresh(Surface& shown) override { loop_.Refresh(shown); }
  void Close() override { loop_.Close(); }

  // Shows the window and runs the frame loop until the window is closed, by
  // the game or by the player, or the process is asked to stop. What the
  // handlers change on `shown` reaches the screen once each has returned.
  // In the browser it sets the loop going and hands control back to the
  // browser without returning, the caller's objects living on with the page.
  // Returns a line for the player when the game ended because the display
  // went away (the compositor ended), empty when it was closed or stopped.
  std::string Run(Surface& shown, const WindowEvents& events);

 private:
  struct Impl;
  explicit Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  FrameLoop& loop_;  // the system's desktop runs it
};
