// Puts the changed parts of the shown surface on the window's pixels.
#include "platform/presenter.h"

#include <algorithm>
#include <cstring>

namespace {
// Rectangles that don't overlap come out with x1 at or below x0, or y1 at or below y0, so the
// result must be tested before its size is used.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Rect Offset(const Rect& r, int dx, int dy) { return Rect{r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy}; }

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

// Copies the picture's block `r`, which lies inside the target once offset
// by (dx, dy).
void CopyBlock(SDL_Surface* target, const Surface& shown, const Rect& r, int dx, int dy) {
  const int w = r.x1 - r.x0;
  const int h = r.y1 - r.y0;
  const int bytes_per_pixel = target->format->BytesPerPixel;
  // The pitch counts bytes and may exceed the row's own pixels, hence the byte pointer; `src`
  // below steps in whole Colors instead.
  auto* dst = static_cast<Uint8*>(target->pixels) + (r.y0 + dy) * target->pitch + (r.x0 + dx) * bytes_per_pixel;
  const Color* src = shown.Row(r.y0) + r.x0;
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    for (int y = 0; y < h; ++y) std::memcpy(dst + y * target->pitch, src + y * shown.Width(), w * sizeof(Color));
  } else {
    const int src_pitch = shown.Width() * static_cast<int>(sizeof(Color));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, src, src_pitch, target->format->format, dst, target->pitch);
  }
}
}  // namespace

std::vector<SDL_Rect> CopyToTarget(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed,
                                   int offset_x, int offset_y) {
  std::vector<SDL_Rect> sent;
  const Rect whole_target{0, 0, target->w, target->h};
  for (const Rect& r : changed) {
    // Clips only to the target: each block must already lie within `shown`. With offset_x -4, a
    // block spanning x 0 to 10 lands on -4 to 6 and is cut to 0 to 6; shifting back reads picture
    // columns 4 to 10.
    const Rect on_target = Intersect(Offset(r, offset_x, offset_y), whole_target);
    if (on_target.Empty()) continue;
    CopyBlock(target, shown, Offset(on_target, -offset_x, -offset_y), offset_x, offset_y);
    sent.push_back(ToSdl(on_target));
  }
  return sent;
}

Uint32 TargetPixel(const SDL_Surface* target, Color color) {
  // Starts at zero because a format under four bytes per pixel fills only part of it.
  Uint32 pixel = 0;
  SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_XRGB8888, &color, sizeof color, target->format->format, &pixel, sizeof pixel);
  return pixel;
}
