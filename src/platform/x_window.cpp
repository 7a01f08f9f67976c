// The game's window on X: press positions read from the X server's own events.
#include "platform/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

// Where the latest X button press happened, in the window's pixels. SDL
// queues the X event itself just before the press it makes of it.
struct PressSeen {
  bool known = false;
  int x = 0, y = 0;
};
PressSeen last_press;

// Keeps the position of each X button press, drops the X events themselves
// (nothing else wants them, and each would wake the frame loop) and gives
// the position to the press SDL makes of it.
int TakePressPosition(void*, SDL_Event* e) {
  if (e->type == SDL_SYSWMEVENT) {
    const SDL_SysWMmsg* msg = e->syswm.msg;
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == ButtonPress) {
      last_press = PressSeen{true, msg->msg.x11.event.xbutton.x, msg->msg.x11.event.xbutton.y};
    }
    return 0;
  }
  if (e->type == SDL_MOUSEBUTTONDOWN && last_press.known) {
    e->button.x = last_press.x;
    e->button.y = last_press.y;
    last_press.known = false;
  }
  return 1;
}

}  // namespace

void TakePressPositionsFromX() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  SDL_SetEventFilter(TakePressPosition, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
