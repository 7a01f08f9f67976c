// The SDL2 desktop: the game window, its 60 ms frame loop on the main thread,
// the mouse, and presenting the shown surface's kept image.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/window_host.h"

// The window's handlers, called one at a time on the main thread. Buttons
// are given as 1 left, 2 right, 4 middle (8 and 16 the side buttons); a move
// gives the sum of the buttons held. x and y are pixels of the shown image,
// in the 16-bit range, and lie outside it while a held button drags the
// pointer off the window.
struct WindowEvents {
  std::function<void()> tick;                                    // every 60 ms
  std::function<void(int button, float x, float y)> mouse_move;  // when the pointer moves
  std::function<void(int button, float x, float y)> mouse_down;  // when a button is pressed
};

class Desktop : public WindowHost {
 public:
  // Opens a hidden window with `caption` and `icon` (32 × 32, 0xAARRGGBB).
  // Returns null and sets `error` to a line for the player when there is no
  // display to open it on.
  static std::unique_ptr<Desktop> Open(const std::string& caption, const std::vector<std::uint32_t>& icon,
                                       std::string& error);
  ~Desktop() override;

  int TwipsPerPixelX() const override;
  int TwipsPerPixelY() const override;
  void SetClientSize(int w, int h) override;
  void CentreOnScreen() override;
  void Refresh(const Surface& shown) override;
  void Close() override;

  // Shows the window and runs the frame loop until the window is closed, by
  // the game or by the player, or the process is asked to stop. Should the
  // window be given a larger client area than `shown`, the image stays
  // unscaled in its middle on `margin`.
  void Run(Surface& shown, Color margin, const WindowEvents& events);

 private:
  struct Impl;
  explicit Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
