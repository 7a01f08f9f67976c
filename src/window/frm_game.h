// The game window: start-up, the frame tick, mouse routing, the panel sheet
// and the title screen with its menu. Its members are defined by concern:
// frm_game.cpp (start-up, the tick, mouse routing), panel_sheet.cpp
// (MakePanels) and title.cpp (the title screen: PaintTitle, PressOnTitle,
// TitleNow, WaitsForInput).
#pragma once

#include <cstdint>
#include <memory>

#include "board/board.h"
#include "board/draw_state.h"
#include "platform/surface.h"

class Desktop;
class Font;
class Random;

// The sheet of panel faces: two rows (white, black) of six faces (empty,
// 1 to 5) of 64 × 64 pixels.
inline constexpr int kSheetWidth = 384;
inline constexpr int kSheetHeight = 128;

// Which screen the window shows, a 16-bit field.
enum class WindowState : std::int16_t {
  Title = 0,  // the title screen with its menu
  Game = 1,   // a game, until the player dismisses it
};

// 20 ÷ twips per pixel, divided in single precision: the factor every text's
// base size is multiplied by.
float FontScaleFor(int twips_per_pixel);

class FrmGame {
 public:
  // `desktop`: the window's desktop, asked at start-up for the screen's
  // scale, the client size and the centring.
  FrmGame(Desktop& desktop, Random& random, Font& font);
  ~FrmGame();

  // Called once, when the window is created and before it is shown.
  void Load();
  // Called every 60 ms: a title frame or a game frame.
  void Timer();
  // Asked by the frame loop between ticks: true while the title is on screen
  // as the next title frame would draw it, so that ticks until the next
  // input would change nothing.
  bool WaitsForInput() const;
  // Called when the pointer moves over the game surface (or anywhere while a
  // button pressed on it is held).
  void MouseMove(int button, int shift, float x, float y);
  // Called when any button is pressed on the game surface. On the title it
  // acts on the item under the press, once the title is on the picture.
  void MouseDown(int button, int shift, float x, float y);
  // True once the player chose the title's last item, which closes the
  // window and ends the program.
  bool Closed() const { return closed_; }

  CBoard& Board() { return *board_; }
  // What the picture shows as last drawn; tests and tools that draw on it
  // behind the window's back, or play a board of their own on it, say so here.
  DrawState& Drawn() { return drawn_; }

  Surface PicGame;    // shown over the whole client area
  Surface PicPanels;  // hidden: the sheet of panel faces
  float FontScale = 0.0f;
  WindowState InGame = WindowState::Title;
  std::int16_t Hover = 0;   // menu item under the pointer, as of the last title frame or press
  std::int16_t MouseX = 0;
  std::int16_t MouseY = 0;

 private:
  void MakePanels();
  void PaintTitle();
  void PressOnTitle(float x, float y);

  // What the title's picture would show now.
  TitleShown TitleNow() const;

  Desktop& desktop_;
  Random& random_;
  Font& font_;
  std::unique_ptr<CBoard> board_;
  DrawState drawn_{PicGame, PicPanels};
  bool closed_ = false;
};
