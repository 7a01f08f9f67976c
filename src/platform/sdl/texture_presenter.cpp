// Presenting through SDL's renderer, for video drivers that give a window no pixels of its own (Wayland).
#include "platform/sdl/texture_presenter.h"

std::unique_ptr<TexturePresenter> TexturePresenter::For(SDL_Window* window, std::string& error) {
  // OpenGL ES is what a Wayland compositor's EGL offers first, and it is the
  // lighter of Mesa's two on a machine without a GPU; SDL_RENDER_DRIVER in
  // the environment still chooses, and SDL falls back to its others.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<TexturePresenter>(new TexturePresenter(renderer));
}

TexturePresenter::~TexturePresenter() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

void TexturePresenter::PixelSize(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

// A texture of the picture's size, made again when the picture's size changes.
bool TexturePresenter::HasTextureFor(const Surface& shown) {
  if (texture_ && texture_width_ == shown.Width() && texture_height_ == shown.Height()) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, shown.Width(),
                               shown.Height());
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  texture_width_ = shown.Width();
  texture_height_ = shown.Height();
  const SDL_Rect whole{0, 0, shown.Width(), shown.Height()};
  return SDL_UpdateTexture(texture_, &whole, shown.Row(0), shown.Width() * static_cast<int>(sizeof(Color))) == 0;
}

bool TexturePresenter::Show(const Surface& shown, std::span<const Rect> changed, const Placement& at, Color margin) {
  if (!HasTextureFor(shown)) return false;
  const int pitch = shown.Width() * static_cast<int>(sizeof(Color));
  for (const Rect& r : changed) {
    if (r.Empty()) continue;
    const SDL_Rect block{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    if (SDL_UpdateTexture(texture_, &block, shown.Row(r.y0) + r.x0, pitch) != 0) return false;
  }
  SDL_SetRenderDrawColor(renderer_, (margin >> 16) & 0xFF, (margin >> 8) & 0xFF, margin & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
  const Rect on_window = OnWindow(Rect{0, 0, shown.Width(), shown.Height()}, at);
  const SDL_Rect picture{on_window.x0, on_window.y0, on_window.x1 - on_window.x0, on_window.y1 - on_window.y0};
  SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  SDL_RenderPresent(renderer_);
  return true;
}
