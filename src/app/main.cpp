// The program: opens the game's font and window, then runs the game until the window closes.
#include <iostream>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/text.h"
#include "window/frm_game.h"

namespace {

int Fail(const std::string& error) {
  std::cerr << "rokumasu: " << error << '\n';
  return 1;
}

}  // namespace

int main() {
  std::string error;
  const std::unique_ptr<Font> font = Font::Open(kGameFamilies, kDrawnCharacters, error);
  if (!font) return Fail(error);
  const std::unique_ptr<Desktop> desktop = Desktop::Open("ロクマス", MakeIcon(), error);
  if (!desktop) return Fail(error);

  EngineRandom random;
  FrmGame frm(*desktop, random, *font);
  frm.Load();
  const WindowEvents events{
      .tick = [&frm] { frm.Timer(); },
      .mouse_move = [&frm](int button, float x, float y) { frm.MouseMove(button, 0, x, y); },
      .mouse_down = [&frm](int button, float x, float y) { frm.MouseDown(button, 0, x, y); },
  };
  desktop->Run(frm.PicGame, kBackground, events);
  return 0;
}
