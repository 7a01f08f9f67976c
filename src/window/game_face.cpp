// The face the game draws its texts in, the cells the face it was drawn with gives each character, and what the
// player is told when no such face is installed.
#include "platform/system.h"
#include "platform/text.h"
#include "window/frm_game.h"

namespace {

// How the player installs a Japanese face on each system: a sentence in the
// imperative, in Latin letters, since it is shown where no Japanese face is.
const char* FaceInstallHint(System system) {
  switch (system) {
    case System::kLinux:
      return "install fonts-ipafont-gothic (sudo apt-get install fonts-ipafont-gothic).";
    case System::kWindows:
      return "add Windows' Japanese Supplemental Fonts, which bring MS Gothic (Settings > Apps > Optional "
             "features > Add a feature).";
    case System::kBrowser:
      return "load the page again: the face it brings with it did not load.";
  }
  return "";
}

}  // namespace

bool ReferenceFaceTakesHalfCell(char32_t ch) {
  return ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFFDC) || (ch >= 0xFFE8 && ch <= 0xFFEE);
}

const std::vector<std::string>& GameFamilies() {
  static const std::vector<std::string> families{"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP",
                                                 "VL Gothic"};
  return families;
}

const std::string& NoGameFontLine() {
  static const std::string line =
      std::string("No Japanese fixed-pitch font with the game's characters was found; ") + FaceInstallHint(kThisSystem);
  return line;
}

const FaceWanted& GameFace() {
  static const FaceWanted face{.families = GameFamilies(),
                               .required = kDrawnCharacters,
                               .language = "ja",
                               .half_cell = ReferenceFaceTakesHalfCell,
                               .none_found = NoGameFontLine()};
  return face;
}

std::unique_ptr<Font> OpenGameFont(std::string& error) { return Font::Open(GameFace(), error); }
