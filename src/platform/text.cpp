// The game's fixed-pitch Japanese face: chosen through fontconfig, drawn by FreeType, glyphs kept per size.
#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/surface.h"

const std::vector<std::string> kGameFamilies = {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP",
                                                "VL Gothic"};

namespace {

constexpr const char* kNoFontMessage =
    "No Japanese fixed-pitch font with the game's characters was found; install fonts-ipafont-gothic "
    "(sudo apt-get install fonts-ipafont-gothic).";
constexpr const char* kNoFreeTypeMessage = "The font renderer (FreeType) could not be started.";

// The surface's pixel is a 96-dpi pixel: a point is 96/72 of one.
constexpr FT_UInt kDpi = 96;
// Light hinting keeps thin strokes such as "_" and "-" inked at every size;
// outlines only, so that no size switches to an embedded bitmap.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// FreeType's 26.6 point size for `points`, kept within sizes a face accepts.
FT_F26Dot6 CharSize(float points) {
  const float kept = std::isfinite(points) ? std::clamp(points, 1.0f, 1000.0f) : 1.0f;
  return static_cast<FT_F26Dot6>(std::lround(kept * 64.0f));
}

int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

struct FontFile {
  std::string path;
  int index = 0;
};

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

std::string WithoutBlanks(std::string_view name) {
  std::string kept;
  std::copy_if(name.begin(), name.end(), std::back_inserter(kept), [](char c) { return c != ' '; });
  return kept;
}

// Family names compare as fontconfig compares them, ignoring blanks and case
// (the library keeps its own such comparison to itself).
bool SameFamily(const FcChar8* name, const std::string& family) {
  const std::string a = WithoutBlanks(reinterpret_cast<const char*>(name)), b = WithoutBlanks(family);
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b.c_str())) ==
         0;
}

bool HasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (SameFamily(name, family)) return true;
  }
  return false;
}

bool HasAllChars(FcPattern* match, const std::u32string& required) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  return std::all_of(required.begin(), required.end(),
                     [chars](char32_t ch) { return FcCharSetHasChar(chars, static_cast<FcChar32>(ch)) == FcTrue; });
}

PatternPtr RegularJapanesePattern(const std::string& family) {
  PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
  if (!pattern) return pattern;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The file of `family` when fontconfig really has that family with every
// required character; fontconfig always answers with some font, so a stand-in
// of another family is refused here.
std::optional<FontFile> MatchFamily(const std::string& family, const std::u32string& required) {
  const PatternPtr pattern = RegularJapanesePattern(family);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  if (!match || !HasFamily(match.get(), family) || !HasAllChars(match.get(), required)) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return FontFile{reinterpret_cast<const char*>(file), index};
}

// Top row first, whichever way FreeType laid the rows out.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
  if (glyph.coverage.empty()) return;
  const std::ptrdiff_t pitch = bitmap.pitch;
  const unsigned char* top = pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (glyph.height - 1);
  for (int row = 0; row < glyph.height; ++row) {
    std::memcpy(&glyph.coverage[static_cast<std::size_t>(row * glyph.width)], top + row * pitch,
                static_cast<std::size_t>(glyph.width));
  }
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

// Loads fontconfig's default configuration once per process and releases it
// when the game exits; nothing of fontconfig is held between calls.
bool StartFontconfig() {
  static const bool started = [] {
    if (FcInit() != FcTrue) return false;
    std::atexit(FcFini);
    return true;
  }();
  return started;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const int length = SequenceLength(static_cast<unsigned char>(text[i]));
    if (const std::optional<char32_t> cp = DecodeAt(text, i, length)) {
      out.push_back(*cp);
      i += static_cast<std::size_t>(length);
    } else {
      out.push_back(U'\uFFFD');
      ++i;
    }
  }
  return out;
}

struct Font::Impl {
  // Everything drawn at one size. Both maps hold their entries in nodes, so a
  // glyph handed out stays where it is while more are added.
  struct SizeCache {
    LineMetrics metrics;
    FT_F26Dot6 char_size = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
  };

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_F26Dot6 face_size = 0;
  std::map<FT_F26Dot6, SizeCache> sizes;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // Opens the face in `file` if it is scalable and maps every required
  // character to a glyph of its own.
  bool OpenFace(const FontFile& file, const std::u32string& required) {
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
      face = nullptr;
      return false;
    }
    const bool usable = FT_IS_SCALABLE(face) && std::all_of(required.begin(), required.end(), [this](char32_t ch) {
                          return FT_Get_Char_Index(face, ch) != 0;
                        });
    if (!usable) {
      FT_Done_Face(face);
      face = nullptr;
    }
    face_size = 0;
    return usable;
  }

  bool SetSize(FT_F26Dot6 char_size) {
    if (face_size == char_size) return true;
    if (FT_Set_Char_Size(face, 0, char_size, kDpi, kDpi) != 0) return false;
    face_size = char_size;
    return true;
  }

  SizeCache& At(float points) {
    const FT_F26Dot6 char_size = CharSize(points);
    auto [it, added] = sizes.try_emplace(char_size);
    if (added) {
      it->second.char_size = char_size;
      it->second.metrics = MeasureLine(char_size);
    }
    return it->second;
  }

  // Taken from the face's size metrics, never from glyphs, so that a tall
  // glyph cannot shift the text.
  LineMetrics MeasureLine(FT_F26Dot6 char_size) {
    if (!SetSize(char_size)) return {};
    const FT_Size_Metrics& m = face->size->metrics;
    const int ascent = CeilPixels(m.ascender);
    return LineMetrics{ascent, ascent + CeilPixels(-m.descender)};
  }

  // A character the face lacks leaves no ink and moves on by half an em.
  static Glyph Blank(FT_F26Dot6 char_size) {
    Glyph g;
    const double em_pixels = static_cast<double>(char_size) / 64.0 * kDpi / 72.0;
    g.advance = static_cast<int>(std::lround(em_pixels / 2.0));
    return g;
  }

  Glyph Render(char32_t ch, FT_F26Dot6 char_size) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0 || !SetSize(char_size) || FT_Load_Glyph(face, index, kLoadFlags) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      return Blank(char_size);
    }
    const FT_GlyphSlot slot = face->glyph;
    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = RoundPixels(slot->advance.x);
    CopyCoverage(slot->bitmap, g);
    g.runs = InkRuns(g);
    return g;
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string family, std::string file)
    : impl_(std::move(impl)), family_(std::move(family)), file_(std::move(file)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::vector<std::string>& families, std::string_view required,
                                 std::string& error) {
  const std::u32string need = DecodeUtf8(required);
  if (!StartFontconfig()) {
    error = kNoFontMessage;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    impl->library = nullptr;
    error = kNoFreeTypeMessage;
    return nullptr;
  }
  for (const std::string& family : families) {
    const std::optional<FontFile> file = MatchFamily(family, need);
    if (file && impl->OpenFace(*file, need)) {
      return std::unique_ptr<Font>(new Font(std::move(impl), family, file->path));
    }
  }
  error = kNoFontMessage;
  return nullptr;
}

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
