// Opens the game's face once per run.
#include "support/game_font.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "window/game_face.h"

Font& OpenedGameFont() {
  // The static is initialised by the first call alone, so a failure aborts there and later calls
  // return the same font.
  static const std::unique_ptr<Font> font = [] {
    Result<std::unique_ptr<Font>> f = OpenGameFont();
    if (!f) {
      std::cerr << "no font for this run: " << f.Why() << "\n";
      std::abort();
    }
    return std::move(*f);
  }();
  return *font;
}
