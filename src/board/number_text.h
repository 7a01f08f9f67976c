// How the game writes numbers into its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The decimal of `n` with one blank in front of it, or a minus sign in that
// place for a negative number: 42 gives " 42", -5 gives "-5".
std::string NumberText(std::int64_t n);

// The last `w` characters (not bytes) of UTF-8 `text`.
std::string LastChars(std::string_view text, int w);

// `n` right-aligned in `w`: blanks, then NumberText(n), of which only the last
// `w` characters are kept, so a number too wide loses its leading digits.
std::string RightAligned(std::int64_t n, int w);

// The time as the player reads it: tenths of the frames left, any part of a
// tenth counting as a whole one (1000 shows 100, 1 to 10 show 1, 32767 shows
// 3277).
int ShownTime(std::int16_t time);
