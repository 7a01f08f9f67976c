// How the game writes numbers into its texts.
#include "board/number_text.h"

std::string NumberText(std::int64_t n) {
  return (n < 0 ? "" : " ") + std::to_string(n);
}

std::string LastChars(std::string_view text, int w) {
  std::size_t start = text.size();
  for (int kept = 0; kept < w && start > 0;) {
    --start;
    // A UTF-8 continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(text[start]) & 0xC0u) != 0x80u) ++kept;
  }
  return std::string(text.substr(start));
}

std::string RightAligned(std::int64_t n, int w) {
  return LastChars(std::string(static_cast<std::size_t>(w), ' ') + NumberText(n), w);
}

int ShownTime(std::int16_t time) { return (static_cast<int>(time) + 9) / 10; }
