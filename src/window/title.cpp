// The title screen: the title, the best scores and the menu of three items.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/window_host.h"
#include "window/frm_game.h"

// A credit, true on every system and the same in every build, whatever the
// player plays with.
const char kCreditLine[] = "(C) 2026 ロクマス developers";

const char kDrawnCharacters[] =
    "ロクマス HI-SCORE HITASURA: PUZZLE: ひたすらモード ぱずるモード ゲームをやめる "
    "SCORE PANEL LEVEL TIME GAME OVER 0123456789 \u00D7 (C) developers";

namespace {
// The menu item under the pointer, by the bands of the layout; any other
// value for none.
std::int16_t HoverAt(std::int16_t mouse_x, std::int16_t mouse_y) {
  if (mouse_x <= kMenuBands.left || mouse_x >= kMenuBands.right) return -1;
  // Widened, so that a pointer far above the window cannot wrap around.
  const int from_top = mouse_y - kMenuBands.top;
  return static_cast<std::int16_t>(std::floor(from_top / static_cast<double>(kMenuBands.pitch)));
}
}  // namespace

TitleShown FrmGame::TitleNow() const {
  return TitleShown{HoverAt(MouseX, MouseY), board_->HiScoreString(GameMode::Endless),
                    board_->HiScoreString(GameMode::Puzzle)};
}

bool FrmGame::WaitsForInput() const { return InGame == WindowState::Title && drawn_.title_shown == TitleNow(); }

void FrmGame::PaintTitle() {
  TitleShown look = TitleNow();
  Hover = look.hover;
  if (drawn_.title_shown == look) return;
  PicGame.FillBox(0, 0, kGameWidth - 1, kGameHeight - 1, kPalette.background);
  drawn_.game_shown.reset();
  const TextPlace shadow{kTitle.at.x + kTitleShadowOffset, kTitle.at.y + kTitleShadowOffset, kTitle.at.size};
  PicGame.TextColor = kPalette.title_shadow;
  Write(drawn_, shadow, kTitle.text);
  PicGame.TextColor = kPalette.title;
  Write(drawn_, kTitle.at, kTitle.text);
  PicGame.TextColor = kPalette.best_scores;
  Write(drawn_, kBestScoresLabel.at, kBestScoresLabel.text);
  const std::array<std::string_view, 2> bests = {look.endless_best, look.puzzle_best};
  for (std::size_t i = 0; i < kBestScores.size(); ++i) {
    Write(drawn_, kBestScores[i].at, std::string(kBestScores[i].text).append(bests[i]));
  }
  for (int i = 0; i < static_cast<int>(kMenu.size()); ++i) {
    const PlacedText& item = kMenu[static_cast<std::size_t>(i)];
    PicGame.TextColor = i == Hover ? kPalette.menu_item_under_pointer : kPalette.menu_item;
    Write(drawn_, item.at, item.text);
  }
  PicGame.TextColor = kPalette.credit;
  Write(drawn_, kCreditAt, kCreditLine);
  drawn_.title_shown = std::move(look);
}

// The press's own position is taken as the pointer's first: a window moved
// under a still pointer (by the window manager placing or maximising it)
// brings no pointer move, and the item the last title frame highlighted may
// no longer be the one under the pointer.
void FrmGame::PressOnTitle(float x, float y) {
  MouseMove(0, 0, x, y);
  // Until the first title frame after a game the player still sees the
  // game's last frame: a press then, such as the second click of a quick
  // double-click that dismissed the game, was not made on the title.
  if (drawn_.game_shown) return;
  Hover = HoverAt(MouseX, MouseY);
  // The first two items start the mode of their number.
  if (Hover == static_cast<std::int16_t>(GameMode::Endless) || Hover == static_cast<std::int16_t>(GameMode::Puzzle)) {
    board_->Start(static_cast<GameMode>(Hover));
    InGame = WindowState::Game;
  } else if (Hover == kQuitItem) {
    host_.Close();
  }
}
