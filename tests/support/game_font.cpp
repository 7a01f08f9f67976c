// Opens the game's face once per run.
#include "support/game_font.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "window/frm_game.h"

// Runs the opening in a static's initialiser, on the first call alone, aborting on failure, so the
// pointer dereferenced is never null.
Font& OpenedGameFont() {
  static const std::unique_ptr<Font> font = [] {
    std::string error;
    auto f = OpenGameFont(error);
    if (!f) {
      std::cerr << "no font for this run: " << error << "\n";
      std::abort();
    }
    return f;
  }();
  return *font;
}
