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
// renderer can tell languages apart; null face and `error` set to
// `wanted.none_found` when none does, or to why the renderer could not start.
OpenedFace OpenFirstFace(const FaceWanted& wanted, const std::u32string& required, std::string& error);
