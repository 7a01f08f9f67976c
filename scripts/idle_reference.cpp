// The least an SDL2 program can do for a 640 × 480 window that is woken every
// 60 ms: presented once through its framebuffer, filled in one colour, then
// only waiting. scripts/measure runs it beside the game as the yardstick for
// start-up, memory, idle CPU and the accuracy of its wakes. With
// ROKUMASU_TICK_TRACE=1 it prints on stderr, as the game's tick trace does,
// "present <steady ms> <wall ms>" once its window is on screen and
// "tick <steady ms> <wall ms> <due steady ms>" at each wake on time.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
double Ms(auto now) { return std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(); }

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Traced() {
  const char* value = std::getenv("ROKUMASU_TICK_TRACE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}
}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_ShowWindow(window);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x5F, 0xFF, 0x9F));
  SDL_UpdateWindowSurface(window);
  const bool traced = Traced();
  if (traced) {
    std::fprintf(stderr, "present %.3f %.3f\n", Ms(std::chrono::steady_clock::now()),
                 Ms(std::chrono::system_clock::now()));
  }
  constexpr std::int64_t kPeriodUs = 60'000;
  std::int64_t due = NowUs() + kPeriodUs;
  for (;;) {
    const std::int64_t left = due - NowUs();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, left > 0 ? static_cast<int>((left + 999) / 1000) : 0)) {
      if (e.type == SDL_QUIT) break;
      continue;
    }
    if (NowUs() < due) continue;
    if (traced) {
      std::fprintf(stderr, "tick %.3f %.3f %.3f\n", Ms(std::chrono::steady_clock::now()),
                   Ms(std::chrono::system_clock::now()), static_cast<double>(due) / 1000);
    }
    due += kPeriodUs;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
