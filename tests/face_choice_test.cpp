// Which face the game takes where the player names no fontconfig file of their own (it then reads a short
// configuration of its own, not the system's rules), and where they do.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/font_face.h"
#include "platform/text.h"
#include "window/game_face.h"

namespace {

// Sets an environment variable for one test, or clears it, and puts back
// what it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (was_) {
      setenv(name_, was_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// The system's whole configuration, as fontconfig reads it by default.
// Asked of a configuration of the test's own, which it frees: fontconfig's
// current one would be made for the asking and kept to the end.
std::string SystemsFontsConf() {
  FcConfig* config = FcConfigCreate();
  FcChar8* name = FcConfigGetFilename(config, nullptr);
  const std::string path = name ? reinterpret_cast<const char*>(name) : "";
  FcStrFree(name);
  FcConfigDestroy(config);
  return path;
}

TEST(FaceChoice, WithoutAFileOfThePlayersItIsTheFaceTheSystemsWholeConfigurationGives) {
  const std::string system = SystemsFontsConf();
  ASSERT_FALSE(system.empty()) << "fontconfig names no configuration file";
  Result<std::unique_ptr<Font>> own = Failure{};
  {
    const ScopedVariable file("FONTCONFIG_FILE", nullptr), path("FONTCONFIG_PATH", nullptr);
    own = OpenGameFont();
  }
  ASSERT_TRUE(own) << own.Why();
  const ScopedVariable file("FONTCONFIG_FILE", system.c_str());
  const Result<std::unique_ptr<Font>> whole = OpenGameFont();
  ASSERT_TRUE(whole) << whole.Why();
  EXPECT_EQ((*own)->Family(), (*whole)->Family());
  EXPECT_EQ((*own)->File(), (*whole)->File());
}

// A fontconfig file of the player's is read as it is, even one that offers
// no face at all: the game then says so rather than take a face of its own
// configuration's.
TEST(FaceChoice, AFileOfThePlayersIsReadAsItIs) {
  const std::string conf = ::testing::TempDir() + "rokumasu-no-faces.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig></fontconfig>\n";
  const ScopedVariable file("FONTCONFIG_FILE", conf.c_str());
  const Result<std::unique_ptr<Font>> opened = OpenGameFont();
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.Why(), NoFaceFound(GameFace()).line);
  std::remove(conf.c_str());
}

}  // namespace
