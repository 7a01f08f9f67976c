// The flood of scripts/flood: pointer input through X's test extension (tests/e2e/pointer_flood.cpp) at a steady
// rate over a rectangle of the screen, mixed with presses of the five buttons or moves alone.
// Usage: flood_input X0 Y0 X1 Y1 EVENTS_PER_SECOND SECONDS moves|mixed
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pointer_flood.h"

int main(int argc, char* argv[]) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: flood_input X0 Y0 X1 Y1 EVENTS_PER_SECOND SECONDS moves|mixed\n");
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  const int rate = std::atoi(argv[5]);
  const auto seconds = std::chrono::seconds(std::atoi(argv[6]));
  const auto start = std::chrono::steady_clock::now();
  const long sent = FloodPointer(display ? display : "", std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                                 std::atoi(argv[4]), rate, seconds, std::strcmp(argv[7], "mixed") == 0);
  if (sent < 0) {
    std::fprintf(stderr, "flood_input: cannot open the display\n");
    return 1;
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld events in %.2f s (%.0f a second)\n", sent, took, static_cast<double>(sent) / took);
  return 0;
}
