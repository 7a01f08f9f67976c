// What the Linux desktop tells the player when the display refuses the game: the reason the libraries gave, read
// from what they wrote, and the advice that fits it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/session/no_display.h"

namespace {

// Lines that are empty or hold only spaces are passed over, and the chosen line loses the spaces
// round it: "\n  \n\n reason \n" gives "reason". Only the control character itself goes, so a
// colour sequence leaves its printable rest, "[31m".
TEST(FirstLine, IsTheFirstLineWithSomethingToRead) {
  struct Case {
    const char* name;
    std::string said;
    const char* line;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9B" "c"
  // written as one would read as the single escape \x9Bc.
  const Case cases[] = {
      {"one line", "Invalid MIT-MAGIC-COOKIE-1 key\n", "Invalid MIT-MAGIC-COOKIE-1 key"},
      {"the first of two", "Authorization required, but no authorization protocol specified\nmore\n",
       "Authorization required, but no authorization protocol specified"},
      {"after a newline", "\nMaximum number of clients reached\n", "Maximum number of clients reached"},
      {"after blank lines", "\n  \n\n reason \n", "reason"},
      {"without its control characters", "\x1B[31mred\x1B[0m\r\n", "[31mred[0m"},
      {"without controls beyond ASCII's or bytes of no character", "a\xC2\x9B" "31mb\x9B" "c \xE2\x80\xA8" "d\xFF\n",
       "a31mbc d"},
      {"with its letters beyond ASCII", "\xC3\xA9t\xC3\xA9 \xE3\x83\xAD\n", "\xC3\xA9t\xC3\xA9 \xE3\x83\xAD"},
      {"nothing said", "", ""},
      {"blank lines only", "\n \n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstLine(c.said), c.line) << c.name;
}

// The session's variables as a test sets them, put back afterwards.
class RefusedLineTest : public ::testing::Test {
 protected:
  // Each test starts with all three variables unset, so the desktop it runs on cannot change the
  // line it expects.
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* had = std::getenv(name);
      // Copied before unsetenv, which may invalidate getenv's pointer; nullopt keeps a variable
      // that was unset apart from one set to nothing.
      kept_.push_back({name, had ? std::optional<std::string>(had) : std::nullopt});
      unsetenv(name);
    }
  }
  // The environment belongs to the whole process, so values left behind would reach later tests.
  // GoogleTest runs this after a failed check too.
  void TearDown() override {
    for (const auto& [name, had] : kept_) {
      if (had) {
        setenv(name, had->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

// The first argument holds what the libraries wrote, the second SDL's error. With the first empty
// there is no refusal to quote, so the line says that no server answers.
TEST_F(RefusedLineTest, NamesTheReasonAndTheAdviceThatFitsIt) {
  setenv("DISPLAY", ":5", 1);
  EXPECT_EQ(NoDisplayLine("\nMaximum number of clients reached\n", ""),
            "the X server at DISPLAY ':5' refused the connection (Maximum number of clients reached); close some of "
            "the programs on that display, then start the game again");
  EXPECT_EQ(NoDisplayLine("Invalid MIT-MAGIC-COOKIE-1 key\n", ""),
            "the X server at DISPLAY ':5' refused the connection (Invalid MIT-MAGIC-COOKIE-1 key); start the game as "
            "the desktop's own user, or with its XAUTHORITY");
  EXPECT_EQ(NoDisplayLine("", ""), "no X server answers at DISPLAY ':5'; start the game from a desktop session");
}

// The driver SDL_VIDEODRIVER names is repeated once, quoted as the session's
// values are, and SDL's error after it with nothing that acts on the terminal.
TEST_F(RefusedLineTest, NamesTheDriverOnceAndSafely) {
  struct Case {
    const char* name;
    const char* driver;
    const char* why;  // SDL's error
    const char* line;
  };
  const Case cases[] = {
      {"a driver that is not there", "x11", "x11 not available", "no display found (SDL_VIDEODRIVER='x11': not available)"},
      {"one that retitles the terminal", "x\x1B]0;t\a", "x\x1B]0;t\a not available",
       "no display found (SDL_VIDEODRIVER='x\\x1B]0;t\\x07': not available)"},
      {"an error that does not repeat it", "x11", "Couldn't\nfind\x1B",
       "no display found (SDL_VIDEODRIVER='x11': Couldn't)"},
      {"a stand-in, named in capitals", "OFFSCREEN", "", "no display found (SDL_VIDEODRIVER='OFFSCREEN' shows no window)"},
      {"a stand-in, mixed case", "Dummy", "", "no display found (SDL_VIDEODRIVER='Dummy' shows no window)"},
  };
  for (const Case& c : cases) {
    // The 1 overwrites the driver left by the row before.
    setenv("SDL_VIDEODRIVER", c.driver, 1);
    EXPECT_EQ(NoDisplayLine("", c.why), c.line) << c.name;
  }
}

}  // namespace
