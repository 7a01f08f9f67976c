// The game's text: UTF-8 decoding, the kept glyphs of each size and drawing a line of them; the
// system's renderer (font_face.h) opens the face and renders each glyph once.
#include "platform/text.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <optional>

#include "platform/font_face.h"
#include "platform/surface.h"

namespace {

// The size in 1/64 points that `points` is drawn at, kept within sizes a
// face accepts.
long CharSize(float points) {
  const float kept = std::isfinite(points) ? std::clamp(points, 1.0f, 1000.0f) : 1.0f;
  return std::lround(kept * 64.0f);
}

// Splits each row of the coverage into runs of full and of partial ink.
std::vector<InkRun> InkRuns(const Glyph& glyph) {
  std::vector<InkRun> runs;
  for (int row = 0; row < glyph.height; ++row) {
    const std::uint8_t* coverage = &glyph.coverage[static_cast<std::size_t>(row * glyph.width)];
    for (int col = 0; col < glyph.width;) {
      if (coverage[col] == 0) {
        ++col;
        continue;
      }
      const bool full = coverage[col] == 255;
      const int start = col;
      while (col < glyph.width && coverage[col] != 0 && (coverage[col] == 255) == full) ++col;
      // A glyph is far narrower and shorter than 32768 pixels.
      runs.push_back(InkRun{static_cast<std::int16_t>(row), static_cast<std::int16_t>(start),
                            static_cast<std::int16_t>(col - start), full});
    }
  }
  return runs;
}

// A character that a face draws half wide where `half_cell` says whole, or
// the other way round, is moved into the middle of the cell `half_cell`
// gives it, so that the texts after it keep their columns.
void FitToCell(char32_t ch, double em_pixels, bool (*half_cell)(char32_t), Glyph& g) {
  const bool looks_half = g.advance * 4 < em_pixels * 3;
  if (half_cell == nullptr || looks_half == half_cell(ch)) return;
  const int cell = static_cast<int>(std::lround(looks_half ? em_pixels : em_pixels / 2.0));
  g.left += (cell - g.advance) / 2;
  g.advance = cell;
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The code point of the sequence of `length` bytes at text[i], or nothing when
// it is cut short, overlong, a surrogate or beyond U+10FFFF.
std::optional<char32_t> DecodeAt(std::string_view text, std::size_t i, int length) {
  if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
  constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t cp = static_cast<unsigned char>(text[i]) & kLeadMask[length];
  for (int k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte & 0x3F);
  }
  if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  return cp;
}

}  // namespace

Utf8Step DecodeUtf8At(std::string_view text, std::size_t i) {
  const int length = SequenceLength(static_cast<unsigned char>(text[i]));
  if (const std::optional<char32_t> cp = DecodeAt(text, i, length)) return {cp, static_cast<std::size_t>(length)};
  return {};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = DecodeUtf8At(text, i);
    out.push_back(step.ch.value_or(U'\uFFFD'));
    i += step.length;
  }
  return out;
}

struct Font::Impl {
  // Everything drawn at one size. Both maps hold their entries in nodes, so a
  // glyph handed out stays where it is while more are added.
  struct SizeCache {
    LineMetrics metrics;
    long char_size = 0;
    std::map<char32_t, Glyph> glyphs;
  };

  Impl(std::unique_ptr<FontFace> opened, bool (*cell_rule)(char32_t)) : face(std::move(opened)), half_cell(cell_rule) {}

  std::unique_ptr<FontFace> face;
  bool (*half_cell)(char32_t) = nullptr;
  std::map<long, SizeCache> sizes;

  SizeCache& At(float points) {
    const long char_size = CharSize(points);
    auto [it, added] = sizes.try_emplace(char_size);
    if (added) {
      it->second.char_size = char_size;
      it->second.metrics = face->Measure(char_size);
    }
    return it->second;
  }

  // A character the face lacks leaves no ink and moves on by half an em.
  static Glyph Blank(long char_size) {
    Glyph g;
    g.advance = static_cast<int>(std::lround(EmPixels(char_size) / 2.0));
    return g;
  }

  Glyph Render(char32_t ch, long char_size) {
    std::optional<Glyph> g = face->Render(ch, char_size);
    if (!g) return Blank(char_size);
    FitToCell(ch, EmPixels(char_size), half_cell, *g);
    g->runs = InkRuns(*g);
    return std::move(*g);
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string family, std::string file)
    : impl_(std::move(impl)), family_(std::move(family)), file_(std::move(file)) {}

Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::Open(const FaceWanted& wanted) {
  Result<OpenedFace> opened = OpenFirstFace(wanted, DecodeUtf8(wanted.required));
  if (!opened) return opened.Failed();
  return std::unique_ptr<Font>(new Font(std::make_unique<Impl>(std::move(opened->face), wanted.half_cell),
                                        std::move(opened->family), std::move(opened->file)));
}

Failure NoFaceFound(const FaceWanted& wanted) { return Failure{wanted.none_found + "; " + kFaceInstallHint}; }

const Glyph& Font::GlyphOf(char32_t ch, float points) {
  Impl::SizeCache& size = impl_->At(points);
  auto it = size.glyphs.find(ch);
  if (it == size.glyphs.end()) it = size.glyphs.emplace(ch, impl_->Render(ch, size.char_size)).first;
  return it->second;
}

LineMetrics Font::Metrics(float points) { return impl_->At(points).metrics; }

void PrintAt(Surface& pic, int x, int y, std::string_view text) {
  pic.CurrentX = x;
  pic.CurrentY = y;
  pic.Print(text);
}

void PrintAt(Surface& pic, int x, int y, std::string_view text, const Rect& within) {
  pic.CurrentX = x;
  pic.CurrentY = y;
  pic.Print(text, within);
}

// Text on a surface: its glyphs laid over the image, each edge pixel blended
// by its coverage.

namespace {
// `color` laid over `dst` with `coverage` out of 255, each channel rounded:
// (s·c + d·(255 − c) + 127) ÷ 255. Red and blue are worked out side by side
// in the two halves of one word (neither half can carry into the other), and
// x ÷ 255 is (x + 1 + x / 256) / 256, exact for every x this can give.
Color Blend(Color color, Color dst, unsigned coverage) {
  constexpr std::uint32_t kRedBlue = 0x00FF00FFu, kGreen = 0x0000FF00u;
  const std::uint32_t rest = 255 - coverage;
  const std::uint32_t rb = (color & kRedBlue) * coverage + (dst & kRedBlue) * rest + 0x007F007Fu;
  const std::uint32_t g = ((color & kGreen) >> 8) * coverage + ((dst & kGreen) >> 8) * rest + 0x7Fu;
  const std::uint32_t rb_out = ((rb + 0x00010001u + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;
  const std::uint32_t g_out = ((g + 1 + (g >> 8)) >> 8) << 8;
  return rb_out | g_out;
}
}  // namespace

void Surface::BlendMemo::KeyTo(Color text, Color below) {
  if (text == color && below == under) return;
  color = text;
  under = below;
  known = {};
}

Color Surface::BlendMemo::Over(unsigned coverage) {
  std::uint64_t& word = known[coverage >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (coverage & 63);
  if ((word & bit) == 0) {
    out[coverage] = Blend(color, under, coverage);
    word |= bit;
  }
  return out[coverage];
}

Rect Surface::DrawGlyph(const Glyph& g, int left, int top, Color color, const Rect& clip) {
  // Keyed to what lies under the glyph's first partly inked pixel: the
  // background it is drawn on, nearly always.
  bool keyed = false;
  Rect inked{clip.x1, clip.y1, clip.x0, clip.y0};
  for (const InkRun& run : g.runs) {
    const int y = top + run.row;
    const int x0 = std::max(left + run.col, clip.x0), x1 = std::min(left + run.col + run.length, clip.x1);
    if (y < clip.y0 || y >= clip.y1 || x0 >= x1) continue;
    inked = Rect{std::min(inked.x0, x0), std::min(inked.y0, y), std::max(inked.x1, x1), std::max(inked.y1, y + 1)};
    Color* line = MutableRow(y);
    if (run.full) {
      std::fill(line + x0, line + x1, color);
      continue;
    }
    const std::uint8_t* coverage = &g.coverage[static_cast<std::size_t>(run.row * g.width + (x0 - left))];
    if (!keyed) {
      blends_.KeyTo(color, line[x0]);
      keyed = true;
    }
    for (int x = x0; x < x1; ++x) {
      const Color under = line[x];
      line[x] = under == blends_.under ? blends_.Over(coverage[x - x0]) : Blend(color, under, coverage[x - x0]);
    }
  }
  return inked;
}

void Surface::Print(std::string_view text) { Print(text, Rect{0, 0, width_, height_}); }

void Surface::Print(std::string_view text, const Rect& within) {
  assert(font_ != nullptr && "a surface that draws text needs a font");
  const Rect clip = Intersection(within, Rect{0, 0, width_, height_});
  const LineMetrics line = font_->Metrics(FontSize);
  const int baseline = CurrentY + line.ascent;
  int pen = CurrentX;
  for (char32_t ch : DecodeUtf8(text)) {
    const Glyph& g = font_->GlyphOf(ch, FontSize);
    if (!clip.Empty()) damage_.Add(DrawGlyph(g, pen + g.left, baseline - g.top, TextColor, clip));
    pen += g.advance;
  }
  CurrentX = 0;
  CurrentY += line.height;
}
