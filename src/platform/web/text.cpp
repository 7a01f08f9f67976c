// The game's face in the browser: the face the page bundles, its glyphs drawn by the browser's canvas text and read
// back as coverage.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/font_face.h"
#include "platform/web/bundled_face.h"

// Draws `ch` in white at `em` pixels on a scratch canvas and keeps the RGBA
// pixels of the part it may have inked for TakeGlyphPixels. Writes that
// part's place as left and top from the pen (top upwards), its width and
// height, and the advance in whole pixels. The face is a subset holding the
// game's characters, checked when the site is built, so every character the
// game draws is its own.
// clang-format off
EM_JS(void, RenderGlyphOnCanvas, (const char* family, int ch, double em, int* box), {
  const text = String.fromCodePoint(ch);
  const name = "\"" + UTF8ToString(family) + "\"";
  const pad = Math.ceil(em) + 2;
  const side = 3 * pad;
  const canvas = Module.glyphCanvas || (Module.glyphCanvas = new OffscreenCanvas(side, side));
  if (canvas.width < side) {
    canvas.width = side;  // which sets the context's state back, the font with it
    canvas.height = side;
    Module.glyphEm = 0;
  }
  const c = canvas.getContext("2d", {willReadFrequently: true});
  // The advance as the face's own figure scaled to the size, rounded as the
  // other systems round it: measured once per character at a size large
  // enough that the browser's rounding of a measurement does not show.
  // A context of its own keeps that size, so that neither switches its font
  // for every glyph.
  const advances = Module.glyphAdvances || (Module.glyphAdvances = new Map());
  if (!advances.has(ch)) {
    if (!Module.advanceContext) {
      Module.advanceContext = new OffscreenCanvas(1, 1).getContext("2d");
      Module.advanceContext.font = "1000px " + name;
    }
    const measure = Module.advanceContext;
    advances.set(ch, measure.measureText(text).width / 1000);
  }
  if (Module.glyphEm !== em) {
    c.font = em + "px " + name;
    c.fillStyle = "#fff";
    c.textBaseline = "alphabetic";
    c.textAlign = "left";
    Module.glyphEm = em;
  }
  // The pen at (pad, 2 pad); only the part the browser says the glyph may
  // ink, a pixel more on each side, is cleared, drawn and read back.
  const m = c.measureText(text);
  const left = Math.max(0, Math.floor(pad - m.actualBoundingBoxLeft) - 1);
  const top = Math.max(0, Math.floor(2 * pad - m.actualBoundingBoxAscent) - 1);
  const right = Math.min(side, Math.ceil(pad + m.actualBoundingBoxRight) + 1);
  const bottom = Math.min(side, Math.ceil(2 * pad + m.actualBoundingBoxDescent) + 1);
  const w = Math.max(1, right - left), h = Math.max(1, bottom - top);
  c.clearRect(left, top, w, h);
  c.fillText(text, pad, 2 * pad);
  Module.glyphPixels = c.getImageData(left, top, w, h).data;
  HEAP32[(box >> 2) + 0] = left - pad;
  HEAP32[(box >> 2) + 1] = 2 * pad - top;
  HEAP32[(box >> 2) + 2] = w;
  HEAP32[(box >> 2) + 3] = h;
  HEAP32[(box >> 2) + 4] = Math.round(advances.get(ch) * em);
});

// Copies the pixels RenderGlyphOnCanvas kept to `out`, 4 bytes each.
EM_JS(void, TakeGlyphPixels, (unsigned char* out), {
  HEAPU8.set(Module.glyphPixels, out);
  Module.glyphPixels = null;
});

// Whether the page has loaded a face of `family` as a font of its own.
EM_JS(int, PageHasFace, (const char* family), {
  const name = UTF8ToString(family);
  for (const face of document.fonts) {
    if (face.family.replace(/^"|"$/g, "") === name && face.status === "loaded") return 1;
  }
  return 0;
});
// clang-format on

namespace {

int CeilPixels(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }

// The part of the scratch canvas a glyph was drawn in: `left` pixels right of
// the pen, `top` pixels above the baseline.
struct DrawnPart {
  int left = 0, top = 0, width = 0, height = 0;
};

// The glyph the canvas drew: the box of the pixels it inked within `drawn`
// (nothing for a blank one) and their coverage, the alpha of its `rgba`.
// Done here rather than in the page's script, which would run it in its
// interpreter for every pixel of every glyph of the first title frame.
Glyph InkedGlyph(const DrawnPart& drawn, const std::vector<std::uint8_t>& rgba) {
  const auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y * drawn.width + x) * 4) + 3]; };
  int x0 = drawn.width, y0 = drawn.height, x1 = 0, y1 = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      if (alpha(x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
  }
  Glyph g;
  if (x1 <= x0) return g;
  g.left = drawn.left + x0;
  g.top = drawn.top - y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  std::uint8_t* out = g.coverage.data();
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) *out++ = alpha(x, y);
  }
  return g;
}

class CanvasFace : public FontFace {
 public:
  // The character cell is the bundled face's em box, its top at the text's
  // top, as the other systems lay it; the figures come from the face's file,
  // which the build read, since a canvas does not tell them.
  LineMetrics Measure(long size64) override {
    const double per_unit = EmPixels(size64) / kBundledFace.units_per_em;
    const int ascent = CeilPixels(kBundledFace.ascender * per_unit);
    return LineMetrics{ascent, ascent + CeilPixels(-kBundledFace.descender * per_unit)};
  }

  std::optional<Glyph> Render(char32_t ch, long size64) override {
    int box[5] = {};
    RenderGlyphOnCanvas(kBundledFace.family, static_cast<int>(ch), EmPixels(size64), box);
    const DrawnPart drawn{.left = box[0], .top = box[1], .width = box[2], .height = box[3]};
    rgba_.resize(static_cast<std::size_t>(drawn.width) * static_cast<std::size_t>(drawn.height) * 4);
    TakeGlyphPixels(rgba_.data());
    Glyph g = InkedGlyph(drawn, rgba_);
    g.advance = box[4];
    return g;
  }

 private:
  std::vector<std::uint8_t> rgba_;  // the drawn part's pixels, kept between glyphs
};

}  // namespace

// The page loads the face it bundles before the game starts; a family the
// page has not loaded is never used, since a page cannot ask the browser
// which characters a face of the player's system holds.
Result<OpenedFace> OpenFirstFace(const FaceWanted& wanted, const std::u32string&) {
  const bool listed =
      std::find(wanted.families.begin(), wanted.families.end(), kBundledFace.family) != wanted.families.end();
  if (listed && PageHasFace(kBundledFace.family)) {
    return OpenedFace{std::make_unique<CanvasFace>(), kBundledFace.family, kBundledFace.file};
  }
  return NoFaceFound(wanted);
}

const char kFaceInstallHint[] = "load the page again: the face it brings with it did not load.";
