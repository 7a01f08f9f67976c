// Build tool: writes every character the game draws, as UTF-8, for cutting
// the browser's face down to them. Usage: rokumasu_drawn_characters OUT.txt
#include <cstdio>
#include <cstring>

#include "window/game_face.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rokumasu_drawn_characters OUT.txt\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::size_t length = std::strlen(kDrawnCharacters);
  const bool written = std::fwrite(kDrawnCharacters, 1, length, out) == length;
  return std::fclose(out) == 0 && written ? 0 : 1;
}
