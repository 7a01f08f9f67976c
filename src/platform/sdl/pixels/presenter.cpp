// Puts the changed parts of the shown surface on the window's pixels, each picture pixel a square of them.
#include "platform/sdl/pixels/presenter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {
SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

// Rounds towards minus infinity where C++ division rounds towards zero, for `b` above 0:
// FloorDiv(-7, 3) is -((7 + 2) / 3) = -3, not -2.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Rounds up by negating twice: CeilDiv(7, 3) is -FloorDiv(-7, 3) = 3.
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

// Rows are stepped by the pitch, which may be wider than the pixels in them. Nothing is checked
// here: callers pass only positions that CopyToTarget has clipped to the target.
Uint8* PixelAt(SDL_Surface* target, int x, int y) {
  return static_cast<Uint8*>(target->pixels) + y * target->pitch + x * target->format->BytesPerPixel;
}

// Copies the picture's block `r` one to one.
void CopyBlock(SDL_Surface* target, const Surface& shown, const Rect& r, const Placement& at) {
  const int w = r.x1 - r.x0;
  const int h = r.y1 - r.y0;
  Uint8* dst = PixelAt(target, at.x + r.x0, at.y + r.y0);
  const Color* src = shown.Row(r.y0) + r.x0;
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    // Row by row, since the two sides step differently: the target by its pitch in bytes, the
    // picture by its full width in pixels, not by the block's.
    for (int y = 0; y < h; ++y) std::memcpy(dst + y * target->pitch, src + y * shown.Width(), w * sizeof(Color));
  } else {
    const int src_pitch = shown.Width() * static_cast<int>(sizeof(Color));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, src, src_pitch, target->format->format, dst, target->pitch);
  }
}

// Writes each of `n` pixels K times over; K is fixed so that the loop
// unrolls.
template <int K>
Color* WidenBy(const Color* src, int n, Color* out) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < K; ++j) out[j] = src[i];
    out += K;
  }
  return out;
}

void Widen(const Color* src, int n, int k, Color* out) {
  switch (k) {
    case 2:
      WidenBy<2>(src, n, out);
      break;
    case 3:
      WidenBy<3>(src, n, out);
      break;
    case 4:
      WidenBy<4>(src, n, out);
      break;
    default:
      // Any other scale takes this slower loop; fill_n returns the end of what it wrote, where the
      // next pixel's run starts.
      for (int i = 0; i < n; ++i) out = std::fill_n(out, k, src[i]);
      break;
  }
}

// Copies the picture's block `r` with each pixel a square: each row is
// widened once (and converted once), then repeated.
void CopyBlockEnlarged(SDL_Surface* target, const Surface& shown, const Rect& r, const Placement& at) {
  const int k = at.scale;
  const int wide = (r.x1 - r.x0) * k;
  const bool same_format = target->format->format == SDL_PIXELFORMAT_XRGB8888;
  // Stays empty when the formats match, as the row is then widened straight into the target.
  std::vector<Color> widened(same_format ? 0 : static_cast<std::size_t>(wide));
  const std::size_t row_bytes = static_cast<std::size_t>(wide) * target->format->BytesPerPixel;
  for (int y = r.y0; y < r.y1; ++y) {
    Uint8* first = PixelAt(target, at.x + r.x0 * k, at.y + y * k);
    Color* out = same_format ? reinterpret_cast<Color*>(first) : widened.data();
    Widen(shown.Row(y) + r.x0, r.x1 - r.x0, k, out);
    if (!same_format) {
      SDL_ConvertPixels(wide, 1, SDL_PIXELFORMAT_XRGB8888, widened.data(), wide * static_cast<int>(sizeof(Color)),
                        target->format->format, first, target->pitch);
    }
    // The first of the k rows is already in the target's format, so the others are plain copies of
    // it, only as wide as the block.
    for (int copy = 1; copy < k; ++copy) std::memcpy(first + copy * target->pitch, first, row_bytes);
  }
}
}  // namespace

std::vector<SDL_Rect> CopyToTarget(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed,
                                   const Placement& at) {
  std::vector<SDL_Rect> sent;
  // This clip is all that keeps the copies below inside the target's memory.
  const Rect shown_part = WholeSquaresOn(target->w, target->h, at);
  for (const Rect& r : changed) {
    const Rect part = Intersection(r, shown_part);
    // A block wholly off the target must stop here: its negative width would become a huge byte
    // count in the copies.
    if (part.Empty()) continue;
    if (at.scale == 1) {
      CopyBlock(target, shown, part, at);
    } else {
      CopyBlockEnlarged(target, shown, part, at);
    }
    sent.push_back(ToSdl(OnWindow(part, at)));
  }
  return sent;
}

Rect WholeSquaresOn(int w, int h, const Placement& at) {
  // With w = 100, at.x = -5 and scale 3, columns 2 to 34 are kept: column 1 would start at -2, and
  // column 34 ends exactly at 100. The result is not limited to the picture: at.x = 10 gives a
  // left edge of -3, so callers intersect it with real blocks.
  return Rect{CeilDiv(-at.x, at.scale), CeilDiv(-at.y, at.scale), FloorDiv(w - at.x, at.scale),
              FloorDiv(h - at.y, at.scale)};
}

Uint32 PixelValue(Uint32 format, Color color) {
  std::array<Uint8, 4> bytes{};
  SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_XRGB8888, &color, sizeof color, format, bytes.data(), sizeof bytes);
  // The pixel's bytes in memory as a number in this machine's byte order.
  const int n = std::clamp(static_cast<int>(SDL_BYTESPERPIXEL(format)), 1, 4);
  Uint32 value = 0;
  for (int i = 0; i < n; ++i) {
    // The lowest byte in memory is the least significant on a little-endian machine and the most
    // significant on a big-endian one: of two bytes, the first is shifted by 0 or by 8.
    const int place = std::endian::native == std::endian::little ? i : n - 1 - i;
    value |= static_cast<Uint32>(bytes[static_cast<std::size_t>(i)]) << (8 * place);
  }
  return value;
}
