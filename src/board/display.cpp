// The game screen: the panels that changed, the previews, score, level, time.
#include "board/board.h"

#include <array>

#include "board/number_text.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {
constexpr Color kBlue = Bgr(0xFF0000);
constexpr Color kRed = Bgr(0x0000FF);
constexpr Color kYellow = Bgr(0x00FFFF);

// Which panel states each board state lets paint: bit s stands for panel
// state s.
constexpr unsigned Bit(PanelState panel_state) { return 1u << static_cast<int>(panel_state); }
constexpr unsigned kAllPanels = 0x1Fu;
constexpr std::array<unsigned, 7> kPaintedPanels = {
    Bit(PanelState::Appear),                      // Opening
    kAllPanels,                                   // Waiting
    Bit(PanelState::Still) | Bit(PanelState::Appear),  // Placing
    Bit(PanelState::Vanish),                      // Vanishing
    Bit(PanelState::Change),                      // Adding
    0,                                            // (no state 5)
    kAllPanels,                                   // Over
};

unsigned PaintedPanels(BoardState board_state) {
  const auto index = static_cast<std::size_t>(board_state);
  return index < kPaintedPanels.size() ? kPaintedPanels[index] : 0;
}
}  // namespace

std::string CBoard::HiScoreString(GameMode md) const {
  return RightAligned(HiScore[static_cast<std::size_t>(md)], 8);
}

std::string CBoard::ScoreString() const {
  if (Mode == GameMode::Endless && State == BoardState::Vanishing) {
    // The two factors of the points this merge step has just earned.
    const std::int64_t chain = Chain;
    return LastChars(std::string(8, ' ') + NumberText(MergeCount * 10) + " \u00D7" + NumberText(chain * chain), 12);
  }
  return "SCORE" + RightAligned(Score, 8);
}

void CBoard::Paint() {
  // The frame in which the first row appears.
  if (State == BoardState::Opening && Remain == kOpeningRows - 1) PaintHeadings();
  PaintPanels();
  game_.FontSize = 32 * font_scale_;
  game_.TextColor = kYellow;
  if (State == BoardState::Over) PrintAt(game_, 75, 144, "GAME OVER");
  game_.TextColor = kBlue;
  PaintPreviews();
  PaintValues();
}

void CBoard::PaintHeadings() {
  game_.FillBox(0, 0, 639, 479, kBackground);
  shown_ = Shown{};
  game_.FontSize = 28 * font_scale_;
  game_.TextColor = kBlue;
  if (Mode == GameMode::Endless) PrintAt(game_, 432, 16, "HITASURA");
  if (Mode == GameMode::Puzzle) PrintAt(game_, 432, 16, "PUZZLE");
  game_.TextColor = kRed;
  PrintAt(game_, 432, 80, "PANEL");
  PrintAt(game_, 432, 208, "LEVEL");
  PrintAt(game_, 432, 336, "TIME");
}

void CBoard::PaintPanels() {
  const unsigned painted = PaintedPanels(State);
  for (const auto& column : Panels) {
    for (const CPanel& panel : column) {
      if (painted & Bit(panel.GetState())) panel.Paint(game_, sheet_);
    }
  }
}

void CBoard::PaintPreviews() {
  const std::array<std::int16_t, 3> faces{Current, NextNum[0], NextNum[1]};
  if (shown_.previews == faces) return;
  shown_.previews = faces;
  BitBlt(game_, 424, 144, kPanelSize, kPanelSize, sheet_, kPanelSize * Current, 0);
  for (int i = 0; i < 2; ++i) {
    BitBlt(game_, 496 + 72 * i, 144, kPanelSize, kPanelSize, sheet_, kPanelSize * NextNum[static_cast<std::size_t>(i)], 0);
  }
}

void CBoard::PaintValues() {
  PaintValue(shown_.score, 16, 416, 400, 480, ScoreString());
  PaintValue(shown_.level, 432, 272, 624, 336, RightAligned(Level, 6));
  PaintValue(shown_.time, 432, 400, 624, 464, RightAligned(ShownTime(Time), 6));
}

// Clears the value area from (x1, y1) to (x2, y2) and writes `text` at its
// top-left, unless it already shows that text.
void CBoard::PaintValue(std::optional<std::string>& shown, int x1, int y1, int x2, int y2, std::string text) {
  if (shown == text) return;
  game_.FillBox(x1, y1, x2, y2, kBackground);
  PrintAt(game_, x1, y1, text);
  shown = std::move(text);
}
