// How many more files the process may open, from its limit and the descriptors it holds, against what the game
// needs to start on X or on Wayland.
#include "platform/sdl/session/descriptors.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>

#include "platform/sdl/session/session_variable.h"

namespace {
// The descriptors open now; all that the limit allows where not even the
// folder listing them can be opened.
long OpenDescriptors(long limit) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return errno == EMFILE ? limit : 0;
  long count = 0;
  while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count - 1;  // the one reading the folder
}
}  // namespace

long DescriptorsNeeded() {
  const bool on_wayland = !SessionVariable("DISPLAY") && SessionVariable("WAYLAND_DISPLAY");
  return on_wayland ? 7 : 4;
}

long FreeDescriptors() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return DescriptorsNeeded() + 1;
  const auto allowed = static_cast<long>(limit.rlim_cur);
  return allowed - OpenDescriptors(allowed);
}
