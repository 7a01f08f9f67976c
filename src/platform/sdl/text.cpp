// A face on Linux: chosen through fontconfig, its glyphs rendered by FreeType.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/echoed.h"
#include "platform/font_face.h"

namespace {

constexpr const char* kNoFreeTypeMessage = "The font renderer (FreeType) could not be started.";

// Light hinting keeps thin strokes such as "_" and "-" inked at every size;
// outlines only, so that no size switches to an embedded bitmap.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
// The size the face's glyphs are first loaded at (16 points, in 1/64 points);
// any size serves.
constexpr FT_F26Dot6 kWarmUpSize64 = 16 * 64;

int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// The square a face draws its full-width characters in, in font units: from
// `ascender` above the baseline to `descender` (negative) below it.
struct EmBox {
  FT_Short ascender = 0;
  FT_Short descender = 0;
};

// The face's typographic ascender and descender, which Japanese faces set to
// their em square; the line spacing a face declares elsewhere can be far
// taller (Noto Sans Mono CJK JP spaces lines 1.45 em apart and sets its
// baseline 1.16 em down). A face with no such figures gives its line's.
EmBox EmBoxOf(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > os2->sTypoDescender) {
    return EmBox{os2->sTypoAscender, os2->sTypoDescender};
  }
  return EmBox{face->ascender, face->descender};
}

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

// A regular, upright face of `family`, for `language` unless that is empty.
PatternPtr RegularPattern(FcConfig* config, const std::string& family, const std::string& language) {
  PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
  if (!pattern) return pattern;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty()) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The file of `family` when fontconfig really has that family with every
// required character; fontconfig always answers with some font, so a stand-in
// of another family is refused here.
std::optional<FontFile> MatchFamily(FcConfig* config, const std::string& family, const std::string& language,
                                    const std::u32string& required) {
  const PatternPtr pattern = RegularPattern(config, family, language);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  const PatternPtr match(FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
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

// The face's file, read piece by piece as FreeType asks for each piece.
// FreeType's own way maps the whole file, and every page of it that opening
// and rendering touch stays resident to the end: the auto-hinter alone reads
// a hundred sample glyphs from all over a 6 MB Japanese face. Read this way,
// only the tables FreeType keeps stay in memory.
class FaceFileStream {
 public:
  FaceFileStream() = default;
  FaceFileStream(const FaceFileStream&) = delete;
  FaceFileStream& operator=(const FaceFileStream&) = delete;
  ~FaceFileStream() { CloseFile(); }

  // The stream for FT_Open_Face, or null when `path` cannot be read. The
  // face closes the file when it is done with it (or fails to open).
  FT_Stream Open(const std::string& path) {
    CloseFile();
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return nullptr;
    const off_t size = lseek(fd_, 0, SEEK_END);
    if (size <= 0) {
      CloseFile();
      return nullptr;
    }
    stream_ = FT_StreamRec{};
    stream_.size = static_cast<unsigned long>(size);
    stream_.descriptor.pointer = this;
    stream_.read = &Read;
    stream_.close = &Close;
    return &stream_;
  }

 private:
  // FreeType's reads: `count` bytes at `offset` into `buffer`, answered with
  // the number read; a count of 0 only moves to `offset`, answered with 0
  // when that lies within the file.
  static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    const auto* self = static_cast<const FaceFileStream*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;
    unsigned long done = 0;
    while (done < count) {
      const ssize_t got = pread(self->fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<unsigned long>(got);
    }
    return done;
  }

  static void Close(FT_Stream stream) { static_cast<FaceFileStream*>(stream->descriptor.pointer)->CloseFile(); }

  void CloseFile() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  FT_StreamRec stream_{};
  int fd_ = -1;
};

using ConfigPtr = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// Where fontconfig looks for fonts as every system's configuration names it
// (the directories, the caches of what they hold), and what the machine's
// administrator and the player add of their own (local.conf, the files in
// the player's home), without the rules the system's configuration reads
// from conf.d: dozens of files that tune how faces are drawn and which face
// stands in for which, none of which bears on whether a family the game
// names is installed with its characters, and reading them is most of
// fontconfig's start.
constexpr char kGameConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <include ignore_missing="yes">local.conf</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/conf.d</include>
  <include ignore_missing="yes">~/.fonts.conf</include>
  <include ignore_missing="yes">~/.fonts.conf.d</include>
</fontconfig>
)";

// Whether the player has chosen fontconfig's configuration, which is then
// read as it is.
bool ConfigurationChosen() {
  return std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH") || std::getenv("FONTCONFIG_SYSROOT");
}

// Configurations of the game's own, each read afresh for one choice of face;
// nothing of fontconfig is held once the face is open. The library's default
// configuration is left alone: other libraries in the process (the window
// decorations on Wayland) share it and hold its caches to the end, and
// ending it under them (FcFini) aborts the exit.
ConfigPtr LoadGameFontconfig() {
  ConfigPtr config(FcConfigCreate(), &FcConfigDestroy);
  if (!config ||
      !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(kGameConfiguration), FcFalse) ||
      !FcConfigBuildFonts(config.get())) {
    return ConfigPtr(nullptr, &FcConfigDestroy);
  }
  return config;
}
ConfigPtr LoadSystemFontconfig() { return ConfigPtr(FcInitLoadConfigAndFonts(), &FcConfigDestroy); }

class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace() = default;
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  ~FreeTypeFace() override {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  bool Start() {
    if (FT_Init_FreeType(&library_) == 0) return true;
    library_ = nullptr;
    return false;
  }

  // Opens the face in `file` if it is scalable and maps every required
  // character to a glyph of its own; false, with nothing open, otherwise.
  bool OpenFace(const FontFile& file, const std::u32string& required) {
    face_size_ = 0;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = file_.Open(file.path);
    if (args.stream == nullptr || FT_Open_Face(library_, &args, file.index, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    em_box_ = EmBoxOf(face_);
    if (FT_IS_SCALABLE(face_) && std::all_of(required.begin(), required.end(),
                                             [this](char32_t ch) { return FT_Get_Char_Index(face_, ch) != 0; }))
      return true;
    CloseFace();
    return false;
  }

  // The open face, ready to draw `required`; or, with the face closed, why
  // it cannot draw them though it has them all (its file damaged).
  Outcome ReadyToDraw(const std::u32string& required) {
    Outcome drawable = CanDraw(required);
    if (drawable) {
      HintEachScriptOnce(required);
    } else {
      CloseFace();
    }
    return drawable;
  }

  // The character cell is the face's em box, its top at the text's top, so
  // that every face puts its glyphs where the reference face puts its own
  // and inside the areas the game clears for them. Taken from the face's
  // figures, never from glyphs, so that a tall glyph cannot shift the text.
  LineMetrics Measure(long size64) override {
    if (!SetSize(size64)) return {};
    const FT_Fixed scale = face_->size->metrics.y_scale;
    const int ascent = CeilPixels(FT_MulFix(em_box_.ascender, scale));
    return LineMetrics{ascent, ascent + CeilPixels(FT_MulFix(-em_box_.descender, scale))};
  }

  std::optional<Glyph> Render(char32_t ch, long size64) override {
    const FT_UInt index = FT_Get_Char_Index(face_, ch);
    if (index == 0 || !SetSize(size64) || FT_Load_Glyph(face_, index, kLoadFlags) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      return std::nullopt;
    }
    const FT_GlyphSlot slot = face_->glyph;
    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = RoundPixels(slot->advance.x);
    CopyCoverage(slot->bitmap, g);
    return g;
  }

 private:
  // Hints one glyph of each script the game writes in, at one size: the
  // auto-hinter works out a script's zones from sample glyphs the first time
  // it hints a glyph of that script, and the face's file is read for those
  // samples. Done here, that work is not left to the first frame; hinting
  // every character here too would be done again at the sizes the texts are
  // drawn at, and cost the start a millisecond more.
  void HintEachScriptOnce(const std::u32string& required) {
    if (!SetSize(kWarmUpSize64)) return;
    const auto latin =
        std::find_if(required.begin(), required.end(), [](char32_t ch) { return ch >= U'A' && ch <= U'z'; });
    const auto japanese = std::find_if(required.begin(), required.end(), [](char32_t ch) { return ch >= U'\u3040'; });
    for (const auto it : {latin, japanese}) {
      if (it != required.end()) FT_Load_Glyph(face_, FT_Get_Char_Index(face_, *it), kLoadFlags);
    }
  }

  void CloseFace() {
    FT_Done_Face(face_);
    face_ = nullptr;
  }

  // Whether the face can draw `required` in the game's cells, from its own
  // figures in font units; it cannot with an em box out of proportion to its
  // em (the texts would leave their places), or a character that should be
  // inked whose outline is missing, unreadable or far outside the cell.
  Outcome CanDraw(const std::u32string& required) {
    const long em = face_->units_per_EM;
    const long height = em_box_.ascender - em_box_.descender;
    if (em <= 0 || em_box_.ascender <= 0 || em_box_.descender > 0 || height * 2 < em || height > 2 * em) {
      return Failure{"its line is " + std::to_string(height) + " units high for an em of " + std::to_string(em)};
    }
    for (const char32_t ch : required) {
      if (ch == U' ' || ch == U'\u3000') continue;
      if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
          face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return Failure{"its glyphs cannot be read"};
      }
      const FT_Outline& outline = face_->glyph->outline;
      if (outline.n_contours <= 0) return Failure{"its glyphs are empty"};
      FT_BBox box;
      FT_Outline_Get_CBox(&outline, &box);
      if (box.xMin < -em || box.xMax > 2 * em || box.yMin < em_box_.descender - em || box.yMax > em_box_.ascender + em)
        return Failure{"its glyphs lie outside their cells"};
    }
    return Done{};
  }

  bool SetSize(FT_F26Dot6 char_size) {
    if (face_size_ == char_size) return true;
    if (FT_Set_Char_Size(face_, 0, char_size, kSurfaceDpi, kSurfaceDpi) != 0) return false;
    face_size_ = char_size;
    return true;
  }

  FT_Library library_ = nullptr;
  FaceFileStream file_;  // outlives face_, which reads through it
  FT_Face face_ = nullptr;
  EmBox em_box_;
  FT_F26Dot6 face_size_ = 0;
};

// Why no face was found: the game's line, which tells how to install one,
// unless FONTCONFIG_FILE names a folder, whose configuration pieces
// fontconfig reads and which bring no fonts, however many are installed.
Failure NoFaceLine(const FaceWanted& wanted) {
  const char* named = std::getenv("FONTCONFIG_FILE");
  struct stat file {};
  if (!named || stat(named, &file) != 0 || !S_ISDIR(file.st_mode)) return NoFaceFound(wanted);
  // A folder's path is no longer than a path may be, and is repeated whole.
  return Failure{"no face the game can draw with was found: FONTCONFIG_FILE names a folder (" +
                 Echoed(named, PATH_MAX) +
                 "), not a fontconfig file; name a fonts.conf, or unset FONTCONFIG_FILE to use the system's fonts"};
}

Result<OpenedFace> OpenFirstFaceOfConfiguration(const ConfigPtr& fontconfig, const FaceWanted& wanted,
                                                const std::u32string& required) {
  if (!fontconfig) return NoFaceLine(wanted);
  auto face = std::make_unique<FreeTypeFace>();
  if (!face->Start()) return Failure{kNoFreeTypeMessage};
  std::string damaged;  // the first face found that cannot draw the game's characters, and why
  for (const std::string& family : wanted.families) {
    const std::optional<FontFile> file = MatchFamily(fontconfig.get(), family, wanted.language, required);
    if (!file || !face->OpenFace(*file, required)) continue;
    const Outcome drawable = face->ReadyToDraw(required);
    if (drawable) return OpenedFace{std::unique_ptr<FontFace>(std::move(face)), family, file->path};
    if (damaged.empty())
      damaged = family + " in " + file->path + " cannot draw the game's characters (" + drawable.Why() + ")";
  }
  if (damaged.empty()) return NoFaceLine(wanted);
  return Failure{"The face " + damaged + "; reinstall or remove that file."};
}

}  // namespace

const char kFaceInstallHint[] = "install fonts-ipafont-gothic (sudo apt-get install fonts-ipafont-gothic).";

// The game's own configuration first; the system's where that finds none
// of the faces (one in a directory only the system's rules name).
Result<OpenedFace> OpenFirstFace(const FaceWanted& wanted, const std::u32string& required) {
  Result<OpenedFace> opened = Failure{};
  if (!ConfigurationChosen()) opened = OpenFirstFaceOfConfiguration(LoadGameFontconfig(), wanted, required);
  if (!opened) opened = OpenFirstFaceOfConfiguration(LoadSystemFontconfig(), wanted, required);
  // Reading fontconfig's configuration took several times the memory the
  // face keeps, and what it freed lies in holes between what stays; those
  // pages go back to the system instead of staying with the game.
  malloc_trim(0);
  return opened;
}
