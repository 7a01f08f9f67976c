// A face that fontconfig offers with every character of the game but whose file is damaged: the game does not
// take it (it would draw no text, or draw it out of its places) and says which face and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/text.h"
#include "window/game_face.h"

namespace {

using Bytes = std::string;

// The bytes are taken most significant first, as TrueType stores them: 00 01 02 03 gives 66051.
// Each goes through unsigned char, since a plain char of 0x80 or more may be negative and would
// spill ones into the higher bytes.
std::uint32_t Big32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}

// Where the table `tag` of a TrueType file lies: its offset and length.
std::pair<std::size_t, std::size_t> TableOf(const Bytes& font, const char* tag) {
  // The directory follows a 12-byte header, in records of 16 bytes: tag, checksum, offset, length.
  // Record 2 thus starts at byte 44, with its offset at 52 and its length at 56.
  const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (font.compare(entry, 4, tag) == 0) return {Big32(font, entry + 8), Big32(font, entry + 12)};
  }
  // With length 0, a loop over an absent table touches no byte.
  return {0, 0};
}

// Each damage overwrites bytes in place and keeps the file's length, so the offsets in the table
// directory still hold and the character map still lists every character.
struct Damage {
  const char* name;
  void (*apply)(Bytes& font);
  const char* fault;  // as the line for the player says it
};

const Damage kDamages[] = {
    {"glyph data zeroed",
     [](Bytes& font) {
       const auto [at, length] = TableOf(font, "glyf");
       std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(at), length, '\0');
     },
     "its glyphs are empty"},
    {"glyph data random",
     [](Bytes& font) {
       const auto [at, length] = TableOf(font, "glyf");
       // The fixed seed gives the same bytes on every run.
       std::mt19937 bits(1);
       for (std::size_t i = 0; i < length; ++i) font[at + i] = static_cast<char>(bits());
     },
     "its glyphs cannot be read"},
    {"a line fifteen ems high",
     [](Bytes& font) {
       // 30000 is stored high byte first, as 117 and 48 (117 * 256 + 48).
       const std::size_t ascender = TableOf(font, "OS/2").first + 68;  // sTypoAscender, 30000 units
       font[ascender] = static_cast<char>(30000 >> 8);
       font[ascender + 1] = static_cast<char>(30000 & 0xFF);
     },
     "its line is 30246 units high for an em of 2048"},
};

TEST(DamagedFaceTest, IsRefusedWithTheFaceAndWhatIsWrongWithIt) {
  std::ifstream reference(ROKUMASU_REFERENCE_FACE, std::ios::binary);
  const Bytes intact{std::istreambuf_iterator<char>(reference), std::istreambuf_iterator<char>()};
  // TableOf reads the header unchecked, and a file that could not be opened leaves `intact` empty.
  ASSERT_GT(intact.size(), 12u) << ROKUMASU_REFERENCE_FACE;
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rokumasu-damaged-face";
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // The cache lies in here too, so nothing fontconfig noted about the previous damaged file
    // carries over.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "fonts");
    // A fresh copy, so that damages do not add up.
    Bytes font = intact;
    damage.apply(font);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // font is opened.
    std::ofstream(dir / "fonts" / "ipag.ttf", std::ios::binary) << font;
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig><dir>" << (dir / "fonts").string() << "</dir><cachedir>" << (dir / "cache").string()
        << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    const Result<std::unique_ptr<Font>> opened = OpenGameFont();
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.Why(), "The face IPAGothic in " + (dir / "fonts" / "ipag.ttf").string() +
                                " cannot draw the game's characters (" + damage.fault +
                                "); reinstall or remove that file.");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
