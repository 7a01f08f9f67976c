// Presenting through SDL's renderer, for video drivers that give a window no pixels of its own (Wayland).
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "platform/sdl/presenter.h"
#include "platform/surface.h"

// A streaming texture of the picture's size, drawn enlarged with nearest
// neighbour sampling on the margin's colour.
class TexturePresenter {
 public:
  // A renderer for `window`, or null with `error` set when SDL has none
  // that works there.
  static std::unique_ptr<TexturePresenter> For(SDL_Window* window, std::string& error);
  ~TexturePresenter();
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;

  // The size of the window in the renderer's pixels.
  void PixelSize(int& w, int& h) const;
  // Takes the blocks `changed` of `shown` into the texture and shows the
  // whole window: the margin, the picture placed `at` over it. False when
  // the texture cannot be made or written.
  bool Show(const Surface& shown, std::span<const Rect> changed, const Placement& at, Color margin);

 private:
  explicit TexturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  bool HasTextureFor(const Surface& shown);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
};
