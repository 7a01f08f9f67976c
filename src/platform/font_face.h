// What a text renderer gives the glyph cache: one opened face, drawn at a
// size given in 1/64 points, and the glyphs it renders. Each system's
// text.cpp implements it: fontconfig and FreeType, GDI, the page's canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

// A stretch of one row of a glyph in which every pixel is inked, either all
// fully or all partly.
struct InkRun {
  std::int16_t row = 0;
  std::int16_t col = 0;
  std::int16_t length = 0;
  bool full = false;  // coverage 255 throughout, else 1..254 throughout
};

// One rendered character: coverage 0..255, `width` × `height`, placed with its
// top-left `left` pixels right of the pen and `top` pixels above the baseline.
// `runs` holds every inked pixel once, row by row, so that drawing skips the
// blank ones.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
  std::vector<InkRun> runs;
};

// A line of text at one size: the baseline lies `ascent` pixels below the top
// of the character cell, and the next line `height` pixels below this one.
struct LineMetrics {
  int ascent = 0;
  int height = 0;
};

// What the game asks of its face; all of it is the game's, handed down.
struct FaceWanted {
  std::vector<std::string> families;  // in the order they are tried
  std::string required;               // UTF-8: every character the game draws
  // The language of the texts, as fontconfig names languages ("ja"): of a
  // family's faces, the one for that language. Empty: any.
  std::string language;
  // Whether the face the game was drawn with draws `ch` in half a cell (else
  // in a whole one). A character a face draws the other width is moved into
  // the middle of the cell this gives it, so that the texts after it keep
  // their columns. Null: every face keeps its own widths.
  bool (*half_cell)(char32_t ch) = nullptr;
  // What the player is told is missing when no family will do; the text
  // renderer adds how its system installs one (kFaceInstallHint).
  std::string none_found;
};

// The surface's pixel is a 96-dpi pixel: a point is 96/72 of one.
inline constexpr int kSurfaceDpi = 96;
// The em of a face drawn at `size64` (1/64 points), in the surface's pixels.
constexpr double EmPixels(long size64) { return static_cast<double>(size64) / 64.0 * kSurfaceDpi / 72.0; }

class FontFace {
 public:
  virtual ~FontFace() = default;
  // The line's metrics at `size64`, from the face's own metrics.
  virtual LineMetrics Measure(long size64) = 0;
  // `ch` at `size64` with its coverage, placement and advance (runs left
  // empty), or nothing when the face cannot draw it.
  virtual std::optional<Glyph> Render(char32_t ch, long size64) = 0;
};

struct OpenedFace {
  std::unique_ptr<FontFace> face;
  std::string family;
  std::string file;  // where the face was read from, for the player to be told
};

// The first of `wanted.families` the system has that holds every character
// of `required` (`wanted.required` decoded), for `wanted.language` where the
// renderer can tell languages apart; fails with NoFaceFound(wanted) when none
// does, or with why the renderer could not start.
Result<OpenedFace> OpenFirstFace(const FaceWanted& wanted, const std::u32string& required);

// How the player installs a face the game can use on this system: a
// sentence in the imperative, in Latin letters, since it is shown where no
// Japanese face is. Each system's text.cpp defines it.
extern const char kFaceInstallHint[];

// What the player is told when none of `wanted.families` will do: what is
// missing, and how this system installs it.
Failure NoFaceFound(const FaceWanted& wanted);
