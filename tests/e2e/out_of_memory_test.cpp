// Memory running out at any allocation of a run that answers the command line: the program still answers, or
// says in one line that memory ran out and ends with status 1; it is never ended by an uncaught std::bad_alloc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "tested_game.h"

namespace {

constexpr std::chrono::seconds kRunTimeout{10};
// Far more allocations than such a run makes (a few dozen): a bound on the search for the last one.
constexpr long kMostAllocations = 5000;

struct Answering {
  const char* name;
  std::vector<std::string> args;
  const char* status;  // as ExitStatus describes it, when no allocation fails
};

void PrintTo(const Answering& answering, std::ostream* out) { *out << answering.name; }

std::string Read(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

class OutOfMemoryTest : public ::testing::TestWithParam<Answering> {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) /
                               ("rokumasu-out-of-memory-" + std::to_string(getpid()) + "-" + GetParam().name);
};

// Every allocation from the program's start on is failed in turn, one per run, until a run makes none that
// fails: each run either answers as it would with memory to spare, or says that memory ran out.
TEST_P(OutOfMemoryTest, AnyAllocationThatFailsIsSaidInOneLine) {
#ifdef ROKUMASU_SANITIZED
  GTEST_SKIP() << "AddressSanitizer has an allocator of its own";
#endif
  const Answering& answering = GetParam();
  std::filesystem::create_directories(dir_);
  const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string(), mark = (dir_ / "failed").string();
  // The library is loaded into the game alone, not into the shell that starts it.
  std::vector<std::string> command{"/bin/sh",
                                   "-c",
                                   "o=$1 e=$2; export LD_PRELOAD=$3; shift 3; exec \"$@\" >\"$o\" 2>\"$e\"",
                                   "sh",
                                   out,
                                   err,
                                   ROKUMASU_FAILING_MALLOC};
  command.insert(command.end(), Tested().command.begin(), Tested().command.end());
  command.insert(command.end(), answering.args.begin(), answering.args.end());
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  SetVariable(env, "ROKUMASU_FAILED_ALLOCATION_MARK", mark);
  // What the run says with memory to spare (no allocation as late as this
  // one), which a run that did without a failed allocation must say too.
  SetVariable(env, "ROKUMASU_FAIL_ALLOCATION", std::to_string(kMostAllocations * 1000));
  ASSERT_TRUE(RunCommand(command, env, kRunTimeout)) << "with no allocation failing: still running";
  ASSERT_FALSE(std::filesystem::exists(mark)) << "more than " << kMostAllocations * 1000 << " allocations";
  const std::string spare_out = Read(out), spare_err = Read(err);
  long n = 1;
  for (; n <= kMostAllocations; ++n) {
    std::filesystem::remove(mark);
    SetVariable(env, "ROKUMASU_FAIL_ALLOCATION", std::to_string(n));
    const std::optional<ExitStatus> end = RunCommand(command, env, kRunTimeout);
    ASSERT_TRUE(end) << "allocation " << n << " failed: still running";
    if (!std::filesystem::exists(mark)) {
      EXPECT_EQ(end->Describe(), answering.status) << "with no allocation failing";
      break;
    }
    if (end->Describe() == answering.status) {  // the program did without what it asked for
      EXPECT_EQ(Read(out), spare_out) << "allocation " << n << " failed";
      EXPECT_EQ(Read(err), spare_err) << "allocation " << n << " failed";
      if (HasFailure()) break;
      continue;
    }
    EXPECT_EQ(end->Describe(), "exit status 1") << "allocation " << n << " failed; stderr: " << Read(err);
    const std::string said = Read(err);
    EXPECT_TRUE(said.starts_with("rokumasu: out of memory: ") && said.find('\n') == said.size() - 1)
        << "allocation " << n << " failed; stderr: " << said;
    EXPECT_EQ(Read(out), "") << "allocation " << n << " failed";
    if (HasFailure()) break;
  }
  EXPECT_LE(n, kMostAllocations) << "still failing an allocation after " << kMostAllocations;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, OutOfMemoryTest,
                         ::testing::Values(Answering{"Refused", {"--no-such-option"}, "exit status 2"},
                                           Answering{"Version", {"--version"}, "exit status 0"},
                                           Answering{"Help", {"--help"}, "exit status 0"}),
                         [](const ::testing::TestParamInfo<Answering>& tried) {
                           return std::string(tried.param.name);
                         });

}  // namespace
