// A face chosen by family, found and rendered by the system's text renderer
// at fractional point sizes, with every rendered glyph kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/font_face.h"
#include "platform/surface.h"

class Font {
 public:
  // Finds the first of the families that the system has and that holds
  // every required character; fails with `wanted.none_found` and the
  // system's install hint when none does, or with why the renderer could not
  // start.
  static Result<std::unique_ptr<Font>> Open(const FaceWanted& wanted);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }

  // Called for every character drawn: the first call per size and character
  // renders it, later calls return the kept glyph.
  const Glyph& GlyphOf(char32_t ch, float points);
  LineMetrics Metrics(float points);

 private:
  struct Impl;
  Font(std::unique_ptr<Impl> impl, std::string family, std::string file);
  std::unique_ptr<Impl> impl_;
  std::string family_;
  std::string file_;
};

// One step through a UTF-8 text: the character that starts at a byte and
// the bytes it takes.
struct Utf8Step {
  std::optional<char32_t> ch;  // nothing where the byte starts no whole, well-formed character
  std::size_t length = 1;      // 1 for such a byte
};
// Called for each character of a UTF-8 text in turn, from i = 0 on by each
// step's length: the step at text[i], i < text.size().
Utf8Step DecodeUtf8At(std::string_view text, std::size_t i);

// Code points of a UTF-8 text; a malformed byte stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Draws `text` on `pic` with its top-left at (x, y) in the surface's current
// font size and text colour, without filling the background; afterwards the
// text position is at the start of the next line. Every text of the game is
// drawn through here.
void PrintAt(Surface& pic, int x, int y, std::string_view text);
// The same, drawing only the pixels of the text inside `within`: called to
// lay a text again over the part of what lies under it that has been drawn
// afresh, so that the rest, already showing the text, is not inked twice.
void PrintAt(Surface& pic, int x, int y, std::string_view text, const Rect& within);
