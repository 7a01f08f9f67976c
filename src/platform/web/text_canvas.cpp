// The game's face in the browser: the face the page bundles, its glyphs drawn by the browser's canvas text and read
// back as coverage.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/font_face.h"
#include "platform/web/bundled_face.h"

// Draws `ch` in white at `em` pixels on a scratch canvas, the pen at
// (pad, pad + em), and keeps its coverage (the alpha of its pixels) for
// TakeCoverage. Writes the inked box as left and top from the pen (top
// upwards), width and height, and the advance in whole pixels.
// The face is a subset holding the game's characters, checked when the site
// is built, so every character the game draws is its own.
// clang-format off
EM_JS(void, RenderGlyphOnCanvas, (const char* family, int ch, double em, int* box), {
  const text = String.fromCodePoint(ch);
  const font = em + "px \"" + UTF8ToString(family) + "\"";
  const pad = Math.ceil(em);
  const side = 3 * pad + 2;
  const canvas = Module.glyphCanvas || (Module.glyphCanvas = new OffscreenCanvas(side, side));
  if (canvas.width < side) { canvas.width = side; canvas.height = side; }
  const c = canvas.getContext("2d", {willReadFrequently: true});
  c.clearRect(0, 0, canvas.width, canvas.height);
  c.font = font;
  c.fillStyle = "#fff";
  c.textBaseline = "alphabetic";
  c.textAlign = "left";
  c.fillText(text, pad, 2 * pad);
  const image = c.getImageData(0, 0, side, side).data;
  let x0 = side, y0 = side, x1 = 0, y1 = 0;
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      if (image[(y * side + x) * 4 + 3] === 0) continue;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x + 1); y1 = Math.max(y1, y + 1);
    }
  }
  if (x1 <= x0) { x0 = pad; y0 = 2 * pad; x1 = x0; y1 = y0; }
  const width = x1 - x0, height = y1 - y0;
  const coverage = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) coverage[y * width + x] = image[((y0 + y) * side + x0 + x) * 4 + 3];
  }
  Module.glyphCoverage = coverage;
  HEAP32[(box >> 2) + 0] = x0 - pad;
  HEAP32[(box >> 2) + 1] = 2 * pad - y0;
  HEAP32[(box >> 2) + 2] = width;
  HEAP32[(box >> 2) + 3] = height;
  // The advance as the face's own figure scaled to the size, rounded as the
  // other systems round it: measured at a size large enough that the
  // browser's rounding of a measurement does not show.
  c.font = "1000px \"" + UTF8ToString(family) + "\"";
  HEAP32[(box >> 2) + 4] = Math.round(c.measureText(text).width / 1000 * em);
});

// Copies the coverage RenderGlyphOnCanvas kept to `out`.
EM_JS(void, TakeCoverage, (unsigned char* out), {
  HEAPU8.set(Module.glyphCoverage, out);
  Module.glyphCoverage = null;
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

// The surface's pixel is a 96-dpi pixel: a point is 96/72 of one.
double EmPixels(long size64) { return static_cast<double>(size64) / 64.0 * 96.0 / 72.0; }

int CeilPixels(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }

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
    Glyph g;
    g.left = box[0];
    g.top = box[1];
    g.width = box[2];
    g.height = box[3];
    g.advance = box[4];
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    if (!g.coverage.empty()) TakeCoverage(g.coverage.data());
    return g;
  }
};

}  // namespace

// The page loads the face it bundles before the game starts; a family the
// page has not loaded is never used, since a page cannot ask the browser
// which characters a face of the player's system holds.
OpenedFace OpenFirstFace(const FaceWanted& wanted, const std::u32string&, std::string& error) {
  const bool listed =
      std::find(wanted.families.begin(), wanted.families.end(), kBundledFace.family) != wanted.families.end();
  if (listed && PageHasFace(kBundledFace.family)) {
    return OpenedFace{std::make_unique<CanvasFace>(), kBundledFace.family, kBundledFace.file};
  }
  error = wanted.none_found;
  return {};
}
