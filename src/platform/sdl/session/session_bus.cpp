// No session bus started for the game: where the session has none, libdbus is told there is none.
#include "platform/sdl/session/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/session/session_variable.h"

namespace {
// An address of no transport libdbus knows: a connection to it fails at once, and no bus is started for it.
constexpr char kNoBus[] = "disabled:";

bool SessionBusListens() {
  const char* runtime = SessionVariable("XDG_RUNTIME_DIR");
  struct stat socket_file {};
  return runtime && stat((std::string(runtime) + "/bus").c_str(), &socket_file) == 0 && S_ISSOCK(socket_file.st_mode);
}
}  // namespace

void StartNoSessionBus() {
  if (SessionVariable("DBUS_SESSION_BUS_ADDRESS") || SessionBusListens()) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
}
