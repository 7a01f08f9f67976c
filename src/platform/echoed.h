// A word the player gave (a command-line value, an environment variable's value) as a line for them repeats it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How much of a word a line repeats unless told: enough to recognise it by.
inline constexpr std::size_t kEchoedCharacters = 40;

// `word` quoted, cut after its first `characters` characters (saying how
// many it has), and with every character that would act on the terminal (a
// newline, an escape) or is no UTF-8 written as \xNN or \uNNNN, so that the
// line it is put in stays one line.
std::string Echoed(std::string_view word, std::size_t characters = kEchoedCharacters);

// Whether `ch` would move the cursor, recolour or retitle the terminal, or
// end the line, if it were printed as it is.
bool ActsOnTheTerminal(char32_t ch);
