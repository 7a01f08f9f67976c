// The ways the SDL desktop puts the picture on its window's pixels, behind one interface, and the one place that
// chooses among them.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "platform/failure.h"
#include "platform/picture_placement.h"
#include "platform/surface.h"

class PixelPath {
 public:
  virtual ~PixelPath() = default;
  // Called before each present: the window's size in its own pixels, where
  // the picture is placed; false while there is nothing to draw on.
  virtual bool PixelSize(int& w, int& h) = 0;
  // The window's pixels per unit of its size and of pointer positions.
  virtual int PixelRatio() = 0;
  // Called when the picture changed: puts the blocks `changed` of `shown`,
  // placed `at`, on the window. True when pixels reached it.
  virtual bool ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) = 0;
  // Called when the window is shown, uncovered or resized: the whole window,
  // the margin and then the whole picture placed `at`. `changed` is what
  // changed since the last present, for a path that keeps a copy of the
  // picture. True when pixels reached the window.
  virtual bool ShowWhole(const Surface& shown, std::span<const Rect> changed, const Placement& at) = 0;
};

// Chooses, once, as the window opens, how `window` is drawn on:
// on X from the picture itself, keeping no copy of it, on every true-colour
// screen; elsewhere SDL's window surface where the video driver gives one
// (in true colour), and where it gives a window no pixels of its own
// (Wayland), SDL's renderer with a streaming texture. Fails, with a line for
// the player, when none can show the window: the game refuses to run rather
// than run unseen. `margin` is the colour around the picture.
Result<std::unique_ptr<PixelPath>> ChoosePixelPath(SDL_Window* window, Color margin);

// The three paths, each in a file of its own. The window surface's is null
// where it cannot draw on `window`; the others fail saying why.
Result<std::unique_ptr<PixelPath>> XPicturePath(SDL_Window* window, Color margin);         // x_picture_path.cpp
std::unique_ptr<PixelPath> WindowSurfacePath(SDL_Window* window, Color margin);            // window_surface_path.cpp
Result<std::unique_ptr<PixelPath>> RendererTexturePath(SDL_Window* window, Color margin);  // texture_path.cpp
