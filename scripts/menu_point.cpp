// Prints where a player presses title menu item ITEM (0 unless given) on the
// game's 640 × 480 picture, as "x y", from the game's own layout table, for
// the measuring scripts to point at.
#include <cstdio>
#include <cstdlib>

#include "board/screen_layout.h"

int main(int argc, char* argv[]) {
  const int item = argc > 1 ? std::atoi(argv[1]) : 0;
  if (item < 0 || item >= static_cast<int>(kMenu.size())) return 2;
  const Spot at = InMenuBand(item);
  std::printf("%d %d\n", at.x, at.y);
  return 0;
}
