// The game's X error handler: Xlib's default while the window lives, silence
// once it is being destroyed.
#include "platform/sdl/x_errors.h"

#include <X11/Xlib.h>

namespace {
XErrorHandler default_handler = nullptr;
bool dropping = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (dropping || default_handler == nullptr) return 0;
  return default_handler(display, error);
}
}  // namespace

void HandleXErrors() {
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) default_handler = previous;
}

void DropXErrorsFromNowOn() { dropping = true; }
