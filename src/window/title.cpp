// The title screen: the title, the best scores and the menu of three items.
#include <array>
#include <cmath>
#include <string_view>

#include "platform/text.h"
#include "platform/window_host.h"
#include "window/frm_game.h"

const char kCreditLine[] = "ロクマス  2026  Mouse only";

const char kDrawnCharacters[] =
    "ロクマス HI-SCORE HITASURA: PUZZLE: ひたすらモード ぱずるモード ゲームをやめる "
    "SCORE PANEL LEVEL TIME GAME OVER 0123456789 \u00D7 Mouse only";

namespace {
constexpr Color kBlack = Bgr(0x000000);
constexpr Color kTitle = Bgr(0x3F3F9F);
constexpr Color kNavy = Bgr(0x800000);
constexpr Color kBlue = Bgr(0xFF0000);
constexpr Color kCredit = Bgr(0x000080);

struct MenuItem {
  std::string_view text;
  int x;
};
constexpr std::array<MenuItem, 3> kMenu = {{
    {"ひたすらモード", 140},
    {"ぱずるモード", 168},
    {"ゲームをやめる", 140},
}};
constexpr int kMenuTop = 216;
constexpr int kMenuPitch = 72;
constexpr int kQuitItem = 2;

// The menu item under the pointer: the bands are 72 pixels apart and begin
// 9 pixels above each item's text, all between x = 140 and 500 exclusive.
std::int16_t HoverAt(std::int16_t mouse_x, std::int16_t mouse_y) {
  if (mouse_x <= 140 || mouse_x >= 500) return -1;
  // Widened, so that a pointer far above the window cannot wrap around.
  const int from_top = mouse_y - 207;
  return static_cast<std::int16_t>(std::floor(from_top / 72.0));
}
}  // namespace

FrmGame::TitleLook FrmGame::TitleNow() const {
  return TitleLook{HoverAt(MouseX, MouseY), board_->HiScoreString(GameMode::Endless),
                   board_->HiScoreString(GameMode::Puzzle)};
}

bool FrmGame::WaitsForInput() const { return InGame == WindowState::Title && title_shown_ == TitleNow(); }

void FrmGame::PaintTitle() {
  TitleLook look = TitleNow();
  Hover = look.hover;
  if (title_shown_ == look) return;
  PicGame.FillBox(0, 0, kGameWidth - 1, kGameHeight - 1, kBackground);
  PicGame.FontSize = 64 * FontScale;
  PicGame.TextColor = kBlack;
  PrintAt(PicGame, 92, 38, "ロクマス");
  PicGame.TextColor = kTitle;
  PrintAt(PicGame, 90, 36, "ロクマス");
  PicGame.FontSize = 16 * FontScale;
  PicGame.TextColor = kNavy;
  PrintAt(PicGame, 16, 0, "HI-SCORE");
  PrintAt(PicGame, 144, 0, "HITASURA:" + look.endless_best);
  PrintAt(PicGame, 400, 0, "PUZZLE:" + look.puzzle_best);
  PicGame.FontSize = 28 * FontScale;
  for (int i = 0; i < static_cast<int>(kMenu.size()); ++i) {
    PicGame.TextColor = i == Hover ? kBlue : kNavy;
    PrintAt(PicGame, kMenu[static_cast<std::size_t>(i)].x, kMenuTop + kMenuPitch * i, kMenu[static_cast<std::size_t>(i)].text);
  }
  PicGame.FontSize = 16 * FontScale;
  PicGame.TextColor = kCredit;
  PrintAt(PicGame, 116, 442, kCreditLine);
  title_shown_ = std::move(look);
}

// The press's own position is taken as the pointer's first: a window moved
// under a still pointer (by the window manager placing or maximising it)
// brings no pointer move, and the item the last title frame highlighted may
// no longer be the one under the pointer.
void FrmGame::PressOnTitle(float x, float y) {
  MouseMove(0, 0, x, y);
  Hover = HoverAt(MouseX, MouseY);
  // The first two items start the mode of their number.
  if (Hover == static_cast<std::int16_t>(GameMode::Endless) || Hover == static_cast<std::int16_t>(GameMode::Puzzle)) {
    board_->Start(static_cast<GameMode>(Hover));
    InGame = WindowState::Game;
  } else if (Hover == kQuitItem) {
    host_.Close();
  }
}
