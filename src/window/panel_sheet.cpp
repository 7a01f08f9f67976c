// The sheet of the twelve panel faces, drawn once at start-up.
#include <array>
#include <string_view>

#include "window/frm_game.h"

namespace {
// The small pips of each number: groups of four digits, xxyy, each the
// centre of one pip within the face. The 1 has only its large red pip.
constexpr std::array<std::string_view, 6> kPips = {
    "", "", "20204444", "154832324915", "1717471717474747", "16164816164848483232",
};

int TwoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }
}  // namespace

void FrmGame::MakePanels() {
  Surface& sheet = PicPanels;
  const Palette& p = kPalette;
  sheet.FillColor = p.empty_face;
  sheet.Box(0, 0, 63, 63, p.face_border);
  sheet.Box(0, 64, 63, 127, p.face_border);
  for (int n = 1; n <= 5; ++n) {
    const int x = 64 * n;
    sheet.FillColor = p.white_face;
    sheet.Box(x, 0, x + 63, 63, p.face_border);
    sheet.FillColor = p.black_face;
    sheet.Box(x, 64, x + 63, 127, p.black_face_border);
    const std::string_view pips = kPips[static_cast<std::size_t>(n)];
    for (std::size_t g = 0; g < pips.size() / 4; ++g) {
      const int px = TwoDigits(pips, 4 * g), py = TwoDigits(pips, 4 * g + 2);
      sheet.FillColor = p.white_face_pips;
      sheet.Circle(x + px, py, 8, p.white_face_pips);
      sheet.FillColor = p.black_face_pips;
      sheet.Circle(x + px, py + 64, 8, p.black_face_pips);
    }
  }
  sheet.FillColor = p.large_pip;
  sheet.Circle(96, 32, 13, p.large_pip_outline);
  sheet.Circle(96, 96, 13, p.large_pip_outline);
}
