// What a text renderer gives the glyph cache: one opened face, drawn at a
// size given in 1/64 points. The fontconfig/FreeType renderer and the GDI
// one each implement it in a source file of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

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
