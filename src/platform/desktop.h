// The desktop (SDL2 on Linux, Win32 on Windows): the game window, its frame
// loop on the main thread, the mouse, and presenting what changed on the
// shown surface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/window_host.h"

// What the game tells the desktop about its window.
struct WindowSetup {
  std::string caption;
  std::vector<std::uint32_t> icon;  // 32 × 32, 0xAARRGGBB
  int width = 0;                    // the client area until the game sets its own
  int height = 0;
  std::int64_t tick_period_us = 0;
  Color margin = 0;  // around the picture, should the client area be larger
  // Each picture pixel shown as a square of scale × scale screen pixels; 0:
  // as many as the desktop's scale says and the screen holds.
  int scale = 0;
};

// The window's handlers, called one at a time on the main thread. Buttons
// are given as 1 left, 2 right, 4 middle (8 and 16 the side buttons); a move
// gives the sum of the buttons held. x and y are pixels of the shown image,
// and lie outside it while a held button drags the pointer off the window.
struct WindowEvents {
  std::function<void()> tick;                                    // every tick period
  std::function<void(int button, float x, float y)> mouse_move;  // when the pointer moves
  std::function<void(int button, float x, float y)> mouse_down;  // when a button is pressed
  // Asked before each wait: true while a tick would draw nothing until the
  // next input, so that the loop may sleep until then. The ticks it sleeps
  // through would have done nothing; the next one keeps to the same grid.
  std::function<bool()> waits_for_input;
};

class Desktop : public WindowHost {
 public:
  // Opens a hidden window as `setup` says. Returns null and sets `error` to a
  // line for the player when there is no display to open it on.
  static std::unique_ptr<Desktop> Open(const WindowSetup& setup, std::string& error);
  ~Desktop() override;

  int TwipsPerPixelX() const override;
  int TwipsPerPixelY() const override;
  void SetClientSize(int w, int h) override;
  void CentreOnScreen() override;
  void Refresh(Surface& shown) override;
  void Close() override;

  // Shows the window and runs the frame loop until the window is closed, by
  // the game or by the player, or the process is asked to stop. What the
  // handlers change on `shown` reaches the screen once each has returned
  // (at once where one refreshes it).
  void Run(Surface& shown, const WindowEvents& events);

 private:
  struct Impl;
  explicit Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
