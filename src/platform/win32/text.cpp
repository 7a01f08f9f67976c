// The game's face on Windows: chosen by name among the system's fonts, its glyphs rendered by GDI.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/font_face.h"
#include "platform/win32/wide_text.h"

namespace {
constexpr const char* kNoGdiMessage = "The font renderer (GDI) could not be started.";

// GDI makes faces in whole pixels: a face is made at the nearest whole size
// and its glyphs and metrics are scaled by what is left, so that a size
// between two whole pixels keeps its own cell and glyphs.
struct Scaled {
  int whole = 1;
  double scale = 1.0;
};

Scaled SplitSize(long size64) {
  const double exact = std::clamp(EmPixels(size64), 1.0, 4000.0);
  Scaled s;
  s.whole = static_cast<int>(std::max(1L, std::lround(exact)));
  s.scale = exact / s.whole;
  return s;
}

FIXED ToFixed(double v) {
  const long whole = static_cast<long>(std::floor(v));
  return FIXED{static_cast<WORD>(std::lround((v - static_cast<double>(whole)) * 65536.0) & 0xFFFF),
               static_cast<short>(whole)};
}

int CeilScaled(LONG v, double scale) { return static_cast<int>(std::ceil(static_cast<double>(v) * scale - 1e-6)); }

// GGO_GRAY8_BITMAP gives 65 levels of coverage, 0 to 64.
std::uint8_t Coverage(BYTE level) { return static_cast<std::uint8_t>((std::min<unsigned>(level, 64) * 255 + 32) / 64); }

// Face names compare as GDI compares them, ignoring blanks and case.
bool SameFace(const std::wstring& a, const std::wstring& b) {
  auto without_blanks = [](std::wstring s) {
    s.erase(std::remove(s.begin(), s.end(), L' '), s.end());
    return s;
  };
  const std::wstring x = without_blanks(a), y = without_blanks(b);
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()), TRUE) ==
         CSTR_EQUAL;
}

int CALLBACK NoteOutlineFace(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if ((type & TRUETYPE_FONTTYPE) == 0) return 1;
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Whether the system has an outline face of that name; GDI would otherwise
// hand out a stand-in of another name.
bool HasOutlineFace(HDC dc, const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, NoteOutlineFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring SelectedFace(HDC dc) {
  std::array<wchar_t, LF_FACESIZE> name{};
  const int length = GetTextFaceW(dc, static_cast<int>(name.size()), name.data());
  return length > 0 ? std::wstring(name.data()) : std::wstring();
}

// A glyph's index in the selected face, or nothing when the face lacks it.
std::optional<WORD> GlyphIndex(HDC dc, char32_t ch) {
  if (ch > 0xFFFF) return std::nullopt;
  const wchar_t unit = static_cast<wchar_t>(ch);
  WORD index = 0xFFFF;
  if (GetGlyphIndicesW(dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF)
    return std::nullopt;
  return index;
}

// The rows of a GGO_GRAY8_BITMAP start on four-byte boundaries, top row first.
void CopyCoverage(const std::vector<BYTE>& bitmap, const GLYPHMETRICS& m, Glyph& glyph) {
  glyph.width = static_cast<int>(m.gmBlackBoxX);
  glyph.height = static_cast<int>(m.gmBlackBoxY);
  const std::size_t pitch = (m.gmBlackBoxX + 3u) & ~std::size_t{3};
  const std::size_t width = m.gmBlackBoxX;
  glyph.coverage.resize(width * m.gmBlackBoxY);
  for (std::size_t row = 0; row < m.gmBlackBoxY; ++row) {
    for (std::size_t col = 0; col < width; ++col)
      glyph.coverage[row * width + col] = Coverage(bitmap[row * pitch + col]);
  }
}

class GdiFace : public FontFace {
 public:
  GdiFace() : dc_(CreateCompatibleDC(nullptr)) {}
  GdiFace(const GdiFace&) = delete;
  GdiFace& operator=(const GdiFace&) = delete;
  ~GdiFace() override {
    if (dc_ == nullptr) return;
    if (original_ != nullptr) SelectObject(dc_, original_);
    if (font_ != nullptr) DeleteObject(font_);
    DeleteDC(dc_);
  }

  bool Started() const { return dc_ != nullptr; }
  const std::wstring& Name() const { return name_; }

  // Takes the face named `family` if the system has it under that name, it is
  // fixed-pitch and it has a glyph for every required character.
  bool Open(const std::string& family, const std::u32string& required) {
    const std::wstring face = Wide(family);
    if (face.empty() || face.size() >= LF_FACESIZE || !HasOutlineFace(dc_, face)) return false;
    face_ = face;
    size64_ = 0;
    if (!SetSize(12 * 64) || !SameFace(SelectedFace(dc_), face_) || !FixedPitch()) return false;
    name_ = SelectedFace(dc_);
    return std::all_of(required.begin(), required.end(),
                       [this](char32_t ch) { return GlyphIndex(dc_, ch).has_value(); });
  }

  // The character cell is the face's em box (its typographic ascender and
  // descender, which Japanese faces set to their em square), its top at the
  // text's top, as the Linux renderer lays it; a face without those figures
  // gives its line's. Taken from the face's figures, never from glyphs, so
  // that a tall glyph cannot shift the text.
  LineMetrics Measure(long size64) override {
    if (!SetSize(size64)) return {};
    OUTLINETEXTMETRICW otm{};
    otm.otmSize = sizeof(otm);
    LONG above = 0, below = 0;
    if (GetOutlineTextMetricsW(dc_, sizeof(otm), &otm) != 0 && otm.otmAscent > -otm.otmDescent) {
      above = otm.otmAscent;
      below = -otm.otmDescent;
    } else if (TEXTMETRICW tm{}; GetTextMetricsW(dc_, &tm)) {
      above = tm.tmAscent;
      below = tm.tmDescent;
    } else {
      return {};
    }
    const int ascent = CeilScaled(above, size_.scale);
    return LineMetrics{ascent, ascent + CeilScaled(below, size_.scale)};
  }

  std::optional<Glyph> Render(char32_t ch, long size64) override {
    if (!SetSize(size64)) return std::nullopt;
    const std::optional<WORD> index = GlyphIndex(dc_, ch);
    if (!index) return std::nullopt;
    std::optional<Glyph> g = Rasterise(*index, 0);
    // Hinting can fit a thin stroke such as "_" to no pixel at all; such a
    // glyph is drawn from its outline as designed.
    if (g && std::none_of(g->coverage.begin(), g->coverage.end(), [](std::uint8_t c) { return c != 0; }))
      g = Rasterise(*index, GGO_UNHINTED);
    return g;
  }

 private:
  std::optional<Glyph> Rasterise(WORD index, UINT hinting) {
    const UINT format = GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX | hinting;
    const FIXED zero{0, 0}, scale = ToFixed(size_.scale);
    const MAT2 transform{scale, zero, zero, scale};
    GLYPHMETRICS m{};
    const DWORD size = GetGlyphOutlineW(dc_, index, format, &m, 0, nullptr, &transform);
    if (size == GDI_ERROR) return std::nullopt;
    Glyph g;
    g.left = m.gmptGlyphOrigin.x;
    g.top = m.gmptGlyphOrigin.y;
    g.advance = Advance(index);
    if (size == 0) return g;  // a blank such as the space: nothing to ink
    std::vector<BYTE> bitmap(size);
    if (GetGlyphOutlineW(dc_, index, format, &m, size, bitmap.data(), &transform) == GDI_ERROR) return std::nullopt;
    CopyCoverage(bitmap, m, g);
    return g;
  }

  // The advance at the whole size, scaled: the transformed glyph's own is
  // rounded each its own way, which would make a full-width character more
  // or less than two half-width ones.
  int Advance(WORD index) {
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS m{};
    if (GetGlyphOutlineW(dc_, index, GGO_METRICS | GGO_GLYPH_INDEX, &m, 0, nullptr, &identity) == GDI_ERROR) return 0;
    return static_cast<int>(std::lround(m.gmCellIncX * size_.scale));
  }

  bool SetSize(long size64) {
    if (size64 == size64_) return true;
    LOGFONTW lf{};
    const Scaled split = SplitSize(size64);
    lf.lfHeight = -split.whole;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_OUTLINE_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    face_.copy(lf.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&lf);
    if (font == nullptr) return false;
    const HGDIOBJ was = SelectObject(dc_, font);
    if (original_ == nullptr) original_ = was;
    if (font_ != nullptr) DeleteObject(font_);
    font_ = font;
    size64_ = size64;
    size_ = split;
    return true;
  }

  // TMPF_FIXED_PITCH set means a face of variable pitch.
  bool FixedPitch() const {
    TEXTMETRICW tm{};
    return GetTextMetricsW(dc_, &tm) && (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::wstring face_;
  std::wstring name_;
  long size64_ = 0;
  Scaled size_;
};

}  // namespace

// GDI is asked for a face by its name alone, in the default character set:
// `wanted.language` serves the renderers that choose among a family's faces
// by language.
Result<OpenedFace> OpenFirstFace(const FaceWanted& wanted, const std::u32string& required) {
  for (const std::string& family : wanted.families) {
    auto face = std::make_unique<GdiFace>();
    if (!face->Started()) return Failure{kNoGdiMessage};
    if (face->Open(family, required)) {
      std::string chosen = Narrow(face->Name());
      return OpenedFace{std::unique_ptr<FontFace>(std::move(face)), family, std::move(chosen)};
    }
  }
  return NoFaceFound(wanted);
}

const char kFaceInstallHint[] =
    "add Windows' Japanese Supplemental Fonts, which bring MS Gothic (Settings > Apps > Optional features > Add a "
    "feature).";
