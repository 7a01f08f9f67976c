// A word the player gave, quoted, cut and with what would act on the terminal written out, as a line repeats it.
#include "platform/echoed.h"

#include <optional>

#include "platform/text.h"

namespace {

// \xNN for a byte or a code below 0x100, else \uNNNN (more digits where
// the code needs them), in capital hex digits.
void AppendEscaped(unsigned code, std::string& out) {
  int digits = code < 0x100 ? 2 : 4;
  while (digits < 8 && (code >> (4 * digits)) != 0) ++digits;
  out += code < 0x100 ? "\\x" : "\\u";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(code >> shift) & 0xFu];
}

}  // namespace

bool ActsOnTheTerminal(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029;
}

std::string Echoed(std::string_view word, std::size_t characters) {
  std::string out = "'";
  std::size_t shown = 0, counted = 0;
  for (std::size_t i = 0; i < word.size(); ++counted) {
    const Utf8Step step = DecodeUtf8At(word, i);
    const std::string_view bytes = word.substr(i, step.length);
    i += step.length;
    if (shown == characters) continue;
    ++shown;
    const std::optional<char32_t> ch = step.ch;
    if (!ch || ActsOnTheTerminal(*ch)) {
      AppendEscaped(ch ? static_cast<unsigned>(*ch) : static_cast<unsigned char>(bytes[0]), out);
      continue;
    }
    if (*ch == U'\'' || *ch == U'\\') out += '\\';
    out += bytes;
  }
  out += "'";
  if (counted > characters) out += "... (" + std::to_string(counted) + " characters)";
  return out;
}
