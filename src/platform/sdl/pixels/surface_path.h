// The pixel path that draws into an SDL surface of the window's pixels (window_surface_path.cpp says which): the
// copy, the margin and telling the window which blocks to update.
#pragma once

#include <SDL.h>

#include <span>

#include "platform/sdl/pixels/pixel_path.h"

class SurfacePath : public PixelPath {
 public:
  explicit SurfacePath(Color margin) : margin_(margin) {}
  bool PixelSize(int& w, int& h) override;
  int PixelRatio() override { return 1; }
  bool ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) override;
  bool ShowWhole(const Surface& shown, std::span<const Rect> changed, const Placement& at) override;

 protected:
  // The window's pixels at its current size, asked for at every present (a
  // change of size makes them anew); null while there are none.
  virtual SDL_Surface* Pixels() = 0;
  // Puts the blocks `rects` of the pixels on the window.
  virtual void Update(std::span<const SDL_Rect> rects) = 0;

 private:
  const Color margin_;
};
