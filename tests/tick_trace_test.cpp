// Tests the lines of the tick trace as the scripts and the tests of the real window read them: each time in
// milliseconds with three decimals.
#include "platform/tick_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(TickTrace, EachTimeIsWrittenInMillisecondsWithThreeDecimals) {
  struct Case {
    std::int64_t us;
    const char* shown;
  };
  const Case cases[] = {
      {0, "0.000"},       {7, "0.007"},         {45, "0.045"},
      {60'000, "60.000"}, {123'456, "123.456"}, {1'766'250'000'123'456, "1766250000123.456"},  // a wall clock
      {-1'500, "-1.500"}, {-7, "-0.007"},       {std::numeric_limits<std::int64_t>::min(), "-9223372036854775.808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TraceLine("tick", {c.us}), std::string("tick ") + c.shown + "\n") << c.us << " us";
  }
}

TEST(TickTrace, ALineIsItsKindAndItsTimesSpacedAndEndsItsLine) {
  EXPECT_EQ(TraceLine("tick", {120'000, 1'000'000'000'001, 119'999}), "tick 120.000 1000000000.001 119.999\n");
  EXPECT_EQ(TraceLine("present", {120'250, 5}), "present 120.250 0.005\n");
}

TEST(TickTrace, OnlyOneAsksForTheTrace) {
  EXPECT_FALSE(TraceWanted(nullptr));
  EXPECT_TRUE(TraceWanted("1"));
  for (const char* off : {"0", "", "yes", "10", "1 ", " 1"}) EXPECT_FALSE(TraceWanted(off)) << "'" << off << "'";
}

// A reader that takes or refuses each line as its script says, one letter a
// line: 'y' takes it, 'n' refuses it; past the script it takes every line.
struct ScriptedReader {
  static inline std::string script;
  static inline std::size_t at = 0;
  static inline std::string taken;
  static bool Write(std::string_view line) {
    const bool takes = at >= script.size() || script[at] == 'y';
    ++at;
    if (takes) taken += line;
    return takes;
  }
};

TEST(TickTrace, ALineRefusedIsCountedAndTheCountSaidBeforeTheNextLineTaken) {
  struct Case {
    const char* name;
    const char* script;  // the reader's answer to each line offered, the counts among them
    const char* taken;   // what the reader has after the lines a to e
  };
  const Case cases[] = {
      {"every line taken", "", "a\nb\nc\nd\ne\n"},
      {"a single line dropped: said before the next", "yn", "a\ndropped 1\nc\nd\ne\n"},
      {"a count refused: the line it came before is dropped too", "nnny", "dropped 3\nd\ne\n"},
      {"the count starts again once said", "nyyn", "dropped 1\nb\ndropped 1\nd\ne\n"},
      {"two dropped in a row", "ynn", "a\ndropped 2\nd\ne\n"},
      {"the last lines dropped: nothing said yet", "yyynn", "a\nb\nc\n"},
  };
  for (const Case& c : cases) {
    ScriptedReader::script = c.script;
    ScriptedReader::at = 0;
    ScriptedReader::taken.clear();
    TraceLines lines(ScriptedReader::Write);
    for (const char* line : {"a\n", "b\n", "c\n", "d\n", "e\n"}) lines.Offer(line);
    EXPECT_EQ(ScriptedReader::taken, c.taken) << c.name;
  }
}

}  // namespace
