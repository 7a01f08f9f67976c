// The face the game draws its texts in, and the cells the face it was drawn with gives each character.
#include "window/game_face.h"

bool ReferenceFaceTakesHalfCell(char32_t ch) {
  return ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFFDC) || (ch >= 0xFFE8 && ch <= 0xFFEE);
}

FaceWanted GameFace() {
  return FaceWanted{.families = {"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic"},
                    .required = kDrawnCharacters,
                    .language = "ja",
                    .half_cell = ReferenceFaceTakesHalfCell,
                    .none_found = "No Japanese fixed-pitch font with the game's characters was found"};
}

Result<std::unique_ptr<Font>> OpenGameFont() { return Font::Open(GameFace()); }
