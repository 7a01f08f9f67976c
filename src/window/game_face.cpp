// The face the game draws its texts in, and what the player is told when no
// such face is installed.
#include "platform/text.h"
#include "window/frm_game.h"

const std::vector<std::string> kGameFamilies = {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP",
                                                "VL Gothic"};

const std::string kNoGameFontLine =
    std::string("No Japanese fixed-pitch font with the game's characters was found; ") + kFaceInstallHint;

std::unique_ptr<Font> OpenGameFont(std::string& error) {
  return Font::Open(kGameFamilies, kDrawnCharacters, kNoGameFontLine, error);
}
