// The game window: start-up, the frame tick, mouse routing, the panel sheet
// and the title screen with its menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/draw_state.h"
#include "platform/surface.h"

class Font;
struct FaceWanted;
class Random;
class WindowHost;

// The frame tick: every animation and time limit of the game counts these.
inline constexpr std::int64_t kTickPeriodUs = 60'000;
// The window's caption, which also heads what the player is told in a box.
inline constexpr char kWindowCaption[] = "ロクマス";
inline constexpr int kSheetWidth = 384;
inline constexpr int kSheetHeight = 128;

// Every character the game draws, for choosing a face that has them all.
extern const char kDrawnCharacters[];
// The families asked for, in order: the face the game was drawn with, then
// fixed-pitch Japanese gothics that stand in for it. Each of these texts is
// made on its first call, inside main's guard against running out of memory.
const std::vector<std::string>& GameFamilies();
// What the player is told when none of them is installed: how to install
// one on this system.
const std::string& NoGameFontLine();
// Whether the face the game was drawn with draws `ch` in half a cell: ASCII
// and the half-width forms; every other character the game draws takes a
// whole one. A stand-in face is fitted to these cells (VL Gothic draws "×"
// half wide).
bool ReferenceFaceTakesHalfCell(char32_t ch);
// The game's face as asked of the text renderer: GameFamilies with every
// one of kDrawnCharacters, for Japanese, in the reference face's cells, or
// NoGameFontLine.
const FaceWanted& GameFace();
// Called once at start-up: the font GameFace asks for. Null, with
// NoGameFontLine (or why the renderer did not start) in `error`, when there
// is none.
std::unique_ptr<Font> OpenGameFont(std::string& error);
// The line at the foot of the title screen.
extern const char kCreditLine[];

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
  FrmGame(WindowHost& host, Random& random, Font& font);
  ~FrmGame();

  // Called once, when the window is created and before it is shown.
  void Load();
  // Called every 60 ms: a title frame or a game frame.
  void Timer();
  // Asked by the desktop between ticks: true while the title is on screen
  // as the next title frame would draw it, so that ticks until the next
  // input would change nothing.
  bool WaitsForInput() const;
  // Called when the pointer moves over the game surface (or anywhere while a
  // button pressed on it is held).
  void MouseMove(int button, int shift, float x, float y);
  // Called when any button is pressed on the game surface. On the title it
  // acts on the item under the press, once the title is on the picture.
  void MouseDown(int button, int shift, float x, float y);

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

  WindowHost& host_;
  Random& random_;
  Font& font_;
  std::unique_ptr<CBoard> board_;
  DrawState drawn_{PicGame, PicPanels};
};

// The window's icon: the white face of number 1 in small, 32 × 32 pixels as
// 0xAARRGGBB, its margin transparent. Called at start-up for the window and
// at build time for the installed icons: a multiple of 32 enlarges the
// picture by whole pixels, any other size of 16 or more draws it afresh at
// that size in the same proportions.
std::vector<std::uint32_t> MakeIcon(int size = 32);
