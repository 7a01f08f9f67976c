// The face the game draws its texts in, and what the player is told when no
// such face is installed.
#include "platform/text.h"
#include "window/frm_game.h"

const std::vector<std::string> kGameFamilies = {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP",
                                                "VL Gothic"};

const char kNoGameFontLine[] =
    "No Japanese fixed-pitch font with the game's characters was found; install fonts-ipafont-gothic "
    "(sudo apt-get install fonts-ipafont-gothic).";

std::unique_ptr<Font> OpenGameFont(std::string& error) {
  return Font::Open(kGameFamilies, kDrawnCharacters, kNoGameFontLine, error);
}
