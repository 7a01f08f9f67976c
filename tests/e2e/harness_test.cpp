// The tests' own servers say why they did not start, in their own words, rather than leave a failure unexplained.
#include <gtest/gtest.h>

#include <string>

#include "x_display.h"

namespace {

// A depth no screen can have: Xvfb refuses the screen and says so.
TEST(HarnessTest, AnXServerThatDoesNotStartIsNamedByItsOwnLine) {
  std::string error;
  VirtualScreen screen(error, ScreenShape{640, 480, 7});
  EXPECT_TRUE(screen.Name().empty());
  EXPECT_NE(error.find("Couldn't add screen 0"), std::string::npos) << error;
}

}  // namespace
