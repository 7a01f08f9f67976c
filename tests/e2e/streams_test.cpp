// The game started with its standard streams closed, its stderr a pipe nobody reads any more, or a full one,
// with the tick trace on: it shows its title, answers the pointer and ends on SIGTERM with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "game_session.h"

namespace {

// A pipe for the game's stderr, the test holding the read end.
struct Pipe {
  Pipe() {
    if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    for (const int end : ends)
      if (end >= 0) close(end);
  }
  void CloseReadEnd() {
    close(ends[0]);
    ends[0] = -1;
  }
  // Writes until the pipe takes no more.
  void Fill() {
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string filler(512, '.');
    while (write(ends[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
  }
  // What has been written so far, read without waiting.
  std::string Drain() {
    std::string text;
    char buffer[4096];
    pollfd in{.fd = ends[0], .events = POLLIN, .revents = 0};
    while (poll(&in, 1, 0) == 1 && (in.revents & POLLIN)) {
      const ssize_t n = read(ends[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  int ends[2] = {-1, -1};
};

// The title follows the pointer: the game is ticking and presenting.
::testing::AssertionResult FollowsThePointer(GameSession& game) {
  if (::testing::AssertionResult moved = game.PointAt(OnMenuItem(1)); !moved) return moved;
  return game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, 1); });
}

struct ClosedStreams {
  const char* name;
  const char* streams;
};

void PrintTo(const ClosedStreams& closed, std::ostream* out) { *out << closed.streams; }

class ClosedStreamsTest : public ::testing::TestWithParam<ClosedStreams> {};

// A stream the game was started without must not lend its number to a
// connection the game makes (the X connection as stderr gets the trace
// written into it, and the game hangs).
TEST_P(ClosedStreamsTest, TheGamePlaysAndEndsOnSigterm) {
  GameSession game;
  LaunchOptions options;
  options.environment = {"ROKUMASU_TICK_TRACE=1"};
  options.streams = GetParam().streams;
  ASSERT_TRUE(game.Launch(options));
  EXPECT_TRUE(FollowsThePointer(game));
  game.Game().Signal(SIGTERM);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStreamsTest,
                         ::testing::Values(ClosedStreams{"AllThree", "<&- >&- 2>&-"},
                                           ClosedStreams{"StdoutAndStderr", ">&- 2>&-"},
                                           ClosedStreams{"Stderr", "2>&-"}),
                         [](const ::testing::TestParamInfo<ClosedStreams>& tried) { return tried.param.name; });

// The game with the tick trace on and its stderr the write end of `trace`.
LaunchOptions TracingInto(const Pipe& trace) {
  LaunchOptions options;
  options.environment = {"ROKUMASU_TICK_TRACE=1"};
  options.inherited_fd = trace.ends[1];
  options.streams = "2>&" + std::to_string(trace.ends[1]);
  return options;
}

// The trace's reader has gone: a write fails, and must not end the game.
TEST(TraceReaderTest, TheGamePlaysOnWhenTheTracesReaderHasGone) {
  Pipe trace;
  trace.CloseReadEnd();
  GameSession game;
  ASSERT_TRUE(game.Launch(TracingInto(trace)));
  EXPECT_TRUE(FollowsThePointer(game));
  game.Game().Signal(SIGTERM);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
}

// A reader that takes nothing: the lines it cannot take are dropped, and
// once it reads again it is told how many.
TEST(TraceReaderTest, AFullTracePipeNeitherStopsTheGameNorLosesCountOfTheLinesDropped) {
  Pipe trace;
  trace.Fill();
  GameSession game;
  ASSERT_TRUE(game.Launch(TracingInto(trace)));
  EXPECT_TRUE(FollowsThePointer(game));
  trace.Drain();
  // The highlight moves with a tick, whose line now finds room.
  ASSERT_TRUE(game.PointAt(OnMenuItem(0)));
  ASSERT_TRUE(game.WaitUntilShown([](const Surface& shot) { return ShowsHighlight(shot, 0); }));
  game.Game().Signal(SIGTERM);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
  const std::string said = trace.Drain();
  EXPECT_NE(said.find("dropped "), std::string::npos) << "no count of dropped lines in:\n" << said;
  EXPECT_NE(said.find("\ntick "), std::string::npos) << "no tick after the pipe was read:\n" << said;
}

// A trace written to a file under a limit on the size of files (ulimit -f):
// a line past the limit is dropped as for a full pipe, the game plays on,
// and the file holds whole lines up to the limit, however small it is.
class TraceFileLimitTest : public ::testing::TestWithParam<int> {};

// A file of one test, gone with it however the test ends.
struct RemovedAtEnd {
  std::string path;
  ~RemovedAtEnd() { std::remove(path.c_str()); }
};

TEST_P(TraceFileLimitTest, TheGamePlaysOnAndTheFileHoldsWholeLines) {
  constexpr int kCol = 2, kRow = 2;  // a target of every opening
  const int limit = 1024 * GetParam();
  const RemovedAtEnd trace{::testing::TempDir() + "rokumasu-e2e-trace-limit-" + std::to_string(getpid()) + "-" +
                           std::to_string(GetParam())};
  const std::string& path = trace.path;
  GameSession game;
  LaunchOptions options;
  options.environment = {"ROKUMASU_TICK_TRACE=1"};
  options.shell = "ulimit -f " + std::to_string(GetParam()) + ";";
  options.streams = "2>" + path;
  ASSERT_TRUE(game.Launch(options));
  // A game's opening and a placement take dozens of ticks, past any limit here.
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, opened); }));
  ASSERT_TRUE(game.PressAt(CellMiddle(kCol, kRow), 1));
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) -> ::testing::AssertionResult {
    const CellLook cell = ReadPanel(shot, CellCorner(kCol, kRow));
    if (cell.kind == CellKind::WhiteFace) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pressed cell shows " << Describe(cell);
  }));
  game.Game().Signal(SIGTERM);
  EXPECT_TRUE(EndsWithStatusZero(game.Game()));
  std::ifstream in(path);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LE(static_cast<int>(said.size()), limit);
  // Filled as far as whole lines go: a line is some 45 bytes.
  EXPECT_GT(static_cast<int>(said.size()), limit - 64) << said;
  EXPECT_TRUE(said.empty() || said.back() == '\n') << "the last line is cut:\n" << said;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, std::regex("(tick|present)( -?[0-9]+\\.[0-9]{3})+|dropped [0-9]+"))) << line;
  }
}

// In blocks of 1024 bytes, as bash counts them: no room at all, and room for a score of lines.
INSTANTIATE_TEST_SUITE_P(Limits, TraceFileLimitTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& tried) {
                           return "Blocks" + std::to_string(tried.param);
                         });

}  // namespace
