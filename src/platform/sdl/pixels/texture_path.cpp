// Drawing through SDL's renderer, for video drivers that give a window no pixels of its own (Wayland).
#include "platform/sdl/session/desktop_scale.h"
#include "platform/sdl/pixels/pixel_path.h"

namespace {

// A streaming texture of the picture's size, drawn enlarged with nearest
// neighbour sampling on the margin's colour.
class RendererTexture final : public PixelPath {
 public:
  RendererTexture(SDL_Window* window, SDL_Renderer* renderer, Color margin)
      : window_(window), renderer_(renderer), margin_(margin) {}
  ~RendererTexture() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  RendererTexture(const RendererTexture&) = delete;
  RendererTexture& operator=(const RendererTexture&) = delete;

  bool PixelSize(int& w, int& h) override {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    return true;
  }
  int PixelRatio() override { return ::PixelRatio(window_); }
  bool ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) override {
    return Show(shown, changed, at);
  }
  // The texture keeps the picture: the changes go into it, and the whole
  // window is drawn every time anyway.
  bool ShowWhole(const Surface& shown, std::span<const Rect> changed, const Placement& at) override {
    return Show(shown, changed, at);
  }

 private:
  bool HasTextureFor(const Surface& shown, bool& made);
  // Takes the blocks `changed` of `shown` into the texture and shows the
  // whole window: the margin, the picture placed `at` over it. False when
  // the texture cannot be made or written.
  bool Show(const Surface& shown, std::span<const Rect> changed, const Placement& at);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  const Color margin_;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
};

// A texture of the picture's size, made again (`made`), with the whole
// picture in it, when the picture's size changes.
bool RendererTexture::HasTextureFor(const Surface& shown, bool& made) {
  made = false;
  if (texture_ && texture_width_ == shown.Width() && texture_height_ == shown.Height()) return true;
  made = true;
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

bool RendererTexture::Show(const Surface& shown, std::span<const Rect> changed, const Placement& at) {
  bool made = false;
  if (!HasTextureFor(shown, made)) return false;
  const int pitch = shown.Width() * static_cast<int>(sizeof(Color));
  for (const Rect& r : made ? std::span<const Rect>() : changed) {
    if (r.Empty()) continue;
    const SDL_Rect block{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    if (SDL_UpdateTexture(texture_, &block, shown.Row(r.y0) + r.x0, pitch) != 0) return false;
  }
  SDL_SetRenderDrawColor(renderer_, (margin_ >> 16) & 0xFF, (margin_ >> 8) & 0xFF, margin_ & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
  const Rect on_window = OnWindow(Rect{0, 0, shown.Width(), shown.Height()}, at);
  const SDL_Rect picture{on_window.x0, on_window.y0, on_window.x1 - on_window.x0, on_window.y1 - on_window.y0};
  SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace

Result<std::unique_ptr<PixelPath>> RendererTexturePath(SDL_Window* window, Color margin) {
  // OpenGL ES is what a Wayland compositor's EGL offers first, and it is the
  // lighter of Mesa's two on a machine without a GPU; SDL_RENDER_DRIVER in
  // the environment still chooses, and SDL falls back to its others.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return Failure{SDL_GetError()};
  return std::unique_ptr<PixelPath>(std::make_unique<RendererTexture>(window, renderer, margin));
}
