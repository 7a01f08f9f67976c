// The game window: start-up, the frame tick and mouse routing.
#include "window/frm_game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/text.h"

namespace {
// A pointer coordinate as a 16-bit whole number; the desktop keeps them in
// range, and this holds them there should one arrive outside.
std::int16_t ToInt16(double v) {
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  if (!(v >= lo)) return std::numeric_limits<std::int16_t>::min();  // also NaN
  return static_cast<std::int16_t>(std::min(v, hi));
}
}  // namespace

float FontScaleFor(int twips_per_pixel) { return 20.0f / static_cast<float>(twips_per_pixel); }

FrmGame::FrmGame(Desktop& desktop, Random& random, Font& font) : desktop_(desktop), random_(random), font_(font) {}

FrmGame::~FrmGame() = default;

void FrmGame::Load() {
  const int tx = desktop_.TwipsPerPixelX();
  FontScale = FontScaleFor(tx);
  random_.SeedFromClock();
  desktop_.SetClientSize(kGameWidth, kGameHeight);
  desktop_.CentreOnScreen();
  PicGame.Resize(kGameWidth, kGameHeight);
  PicGame.SetFont(&font_);
  // What shows between the window's first display and the first title frame.
  PicGame.FillBox(0, 0, kGameWidth - 1, kGameHeight - 1, kPalette.background);
  PicPanels.Resize(kSheetWidth, kSheetHeight);
  PicPanels.Fill = FillStyle::Solid;
  MakePanels();
  drawn_.font_scale = FontScale;
  board_ = std::make_unique<CBoard>(random_);
}

void FrmGame::Timer() {
  if (InGame == WindowState::Title) {
    PaintTitle();
    return;
  }
  drawn_.title_shown.reset();  // the game draws over the whole title
  board_->Update();
  board_->Paint(drawn_);
  // The game's last frame too reaches the screen as the tick returns: the
  // frame loop presents what every tick drew, block copies and all.
  if (!board_->CheckGame()) InGame = WindowState::Title;
}

void FrmGame::MouseMove(int, int, float x, float y) {
  MouseX = ToInt16(std::nearbyint(x));
  MouseY = ToInt16(std::nearbyint(y));
}

void FrmGame::MouseDown(int, int, float x, float y) {
  if (InGame == WindowState::Game) {
    board_->MouseDown(ToInt16(std::floor(x)), ToInt16(std::floor(y)));
  } else {
    PressOnTitle(x, y);
  }
}
