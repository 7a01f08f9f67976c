// Runs the benchmarks; on the console every result also shows its time as a
// share of the game's 60 ms frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr double kFrameSeconds = 0.060;

// The console table with one more column, frame_share_%, worked out from
// each result's real time per iteration (for aggregates, from the
// aggregate's time; a coefficient of variation has none).
class FrameShareReporter : public benchmark::ConsoleReporter {
 public:
  FrameShareReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown(runs);
    for (Run& run : shown) {
      if (run.error_occurred || run.aggregate_unit != benchmark::kTime) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      run.counters["frame_share_%"] = benchmark::Counter(100.0 * seconds / kFrameSeconds);
    }
    ConsoleReporter::ReportRuns(shown);
  }
};

// Whether the output asked for is another format than the console's.
bool OtherFormatAsked(int argc, char** argv) {
  constexpr const char kFlag[] = "--benchmark_format=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0 && std::strcmp(argv[i] + sizeof kFlag - 1, "console") != 0)
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool other_format = OtherFormatAsked(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (other_format) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  return 0;
}
