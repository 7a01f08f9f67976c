// The ticks of the game's tick trace (ROKUMASU_TICK_TRACE=1, platform/tick_trace.h) as the tests of the real window
// read them from the file the trace went to.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One "tick" line: when the tick was delivered and when it fell due, both in
// ms of the game's steady clock.
struct TracedTick {
  double delivered_ms = 0;
  double due_ms = 0;
};

// Every tick the file at `path` holds so far, in order. The other lines
// ("present", "dropped N") are skipped.
inline std::vector<TracedTick> TracedTicks(const std::string& path) {
  std::ifstream in(path);
  std::vector<TracedTick> ticks;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    double steady = 0, wall = 0, due = 0;
    if (words >> kind >> steady >> wall >> due && kind == "tick") ticks.push_back({steady, due});
  }
  return ticks;
}
