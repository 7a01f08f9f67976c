// The variables of the desktop session's environment that say where the game's window goes.
#include "platform/sdl/session/session_variable.h"

#include <cstdlib>

const char* SessionVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
