// The game's X error handler: Xlib's default during start-up, a line for the player once the game runs, silence
// once the window is being destroyed.
#include "platform/sdl/x11/errors.h"

#include <X11/Xlib.h>

namespace {
XErrorHandler default_handler = nullptr;
bool dropping = false;
std::function<void(const std::string&)> end_game;

std::string LineFor(Display* display, const XErrorEvent& error) {
  if (error.error_code == BadWindow) return XWindowDestroyedLine();
  char text[256] = "";
  XGetErrorText(display, error.error_code, text, sizeof text);
  return std::string("the X server refused a request of the game's (") + text + ", request " +
         std::to_string(error.request_code) + "." + std::to_string(error.minor_code) + "); the game cannot go on";
}

int OnXError(Display* display, XErrorEvent* error) {
  if (dropping) return 0;
  if (end_game) {
    const auto end = std::move(end_game);
    end_game = nullptr;
    end(LineFor(display, *error));
    dropping = true;  // what follows from the same fault says nothing new
    return 0;
  }
  return default_handler ? default_handler(display, error) : 0;
}
}  // namespace

std::string XWindowDestroyedLine() {
  return "the game's window was destroyed by another program; start the game again to play on";
}

void HandleXErrors() {
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) default_handler = previous;
}

void EndOnXErrors(std::function<void(const std::string& line)> end) { end_game = std::move(end); }

void DropXErrorsFromNowOn() {
  dropping = true;
  end_game = nullptr;
}
