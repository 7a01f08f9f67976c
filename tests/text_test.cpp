// Tests of the game's face: which face is chosen, that every game character is inked, and where text lands.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/surface.h"
#include "window/frm_game.h"

namespace {

// Every text the game draws, plus the letters of the credit line.
constexpr const char* kGameTexts[] = {
    "ロクマス", "HI-SCORE", "HITASURA:", "PUZZLE:", "ひたすらモード", "ぱずるモード", "ゲームをやめる",
    "SCORE", "PANEL", "LEVEL", "TIME", "GAME OVER", "0123456789", "×", "-_",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"};

// The game's base sizes, each scaled by 4/3 as the game does.
constexpr float kScale = 1.3333334f;
constexpr float kGameSizes[] = {16 * kScale, 28 * kScale, 32 * kScale, 64 * kScale};

std::string AllGameChars() {
  std::string all;
  for (const char* text : kGameTexts) all += text;
  return all;
}

bool HasInk(const Glyph& g) {
  return std::any_of(g.coverage.begin(), g.coverage.end(), [](std::uint8_t c) { return c > 0; });
}

// The smallest rectangle holding every pixel that differs between the two.
Rect ChangedBox(const Surface& before, const Surface& after) {
  Rect box{after.Width(), after.Height(), 0, 0};
  for (int y = 0; y < after.Height(); ++y) {
    for (int x = 0; x < after.Width(); ++x) {
      if (before.Pixel(x, y) == after.Pixel(x, y)) continue;
      box = Rect{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
  }
  return box;
}

class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    FaceWanted wanted = GameFace();
    wanted.required = AllGameChars();
    font_ = Font::Open(wanted, error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(font_, nullptr); }

  Font& font() { return *font_; }
  // A surface filled with `background`, drawing in the game's face.
  Surface Canvas(Color background) {
    Surface pic(240, 160);
    pic.FillBox(0, 0, pic.Width() - 1, pic.Height() - 1, background);
    pic.SetFont(font_);
    return pic;
  }

  static Font* font_;
};
Font* TextTest::font_ = nullptr;

TEST_F(TextTest, OpensOneOfTheGameFamiliesFromAFile) {
  EXPECT_NE(std::find(GameFamilies().begin(), GameFamilies().end(), font().Family()), GameFamilies().end())
      << font().Family();
  EXPECT_FALSE(font().File().empty());
}

// The line is shown exactly when no Japanese face is there to draw it: a
// Japanese face name in it would come out as empty boxes.
TEST(TextOpen, TheLineForAMissingFaceIsReadableWithoutAJapaneseFace) {
  const auto outside_ascii = std::find_if(NoGameFontLine().begin(), NoGameFontLine().end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  EXPECT_EQ(outside_ascii, NoGameFontLine().end()) << NoGameFontLine();
}

TEST(TextOpen, RefusesWhatNoInstalledFaceHas) {
  struct Case {
    const char* name;
    std::vector<std::string> families;
    std::string required;
  };
  const Case cases[] = {
      {"unknown family", {"No Such Face"}, "ロ"},
      {"character no face has", GameFamilies(), "ロ\U0010FFFD"},
      {"no family at all", {}, "ロ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const FaceWanted wanted{
        .families = c.families, .required = c.required, .language = "ja", .none_found = "no face for the test"};
    EXPECT_EQ(Font::Open(wanted, error), nullptr);
    EXPECT_EQ(error, "no face for the test");
  }
}

TEST_F(TextTest, EveryGameCharacterIsInkedAtEveryGameSize) {
  for (float points : kGameSizes) {
    for (char32_t ch : DecodeUtf8(AllGameChars())) {
      if (ch == U' ') continue;
      EXPECT_TRUE(HasInk(font().GlyphOf(ch, points)))
          << "U+" << std::hex << static_cast<unsigned>(ch) << " at " << points << " pt";
    }
    EXPECT_FALSE(HasInk(font().GlyphOf(U' ', points))) << points << " pt";
    EXPECT_GT(font().GlyphOf(U' ', points).advance, 0) << points << " pt";
  }
}

// The runs a glyph is drawn by hold each inked pixel once and no blank one:
// full runs only pixels of coverage 255, partial runs only 1 to 254.
TEST_F(TextTest, InkRunsHoldEveryInkedPixelOnceAndNoBlankOne) {
  for (float points : kGameSizes) {
    for (char32_t ch : DecodeUtf8(AllGameChars())) {
      const Glyph& g = font().GlyphOf(ch, points);
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(ch) << " at " << points << " pt");
      std::vector<int> times(g.coverage.size(), 0);
      for (const InkRun& run : g.runs) {
        ASSERT_TRUE(run.row >= 0 && run.row < g.height && run.col >= 0 && run.length > 0 &&
                    run.col + run.length <= g.width);
        for (int col = run.col; col < run.col + run.length; ++col) {
          const std::size_t at = static_cast<std::size_t>(run.row * g.width + col);
          ++times[at];
          EXPECT_EQ(g.coverage[at] == 255, run.full) << "pixel " << col << "," << run.row;
        }
      }
      for (std::size_t at = 0; at < g.coverage.size(); ++at) {
        ASSERT_EQ(times[at], g.coverage[at] > 0 ? 1 : 0) << "pixel " << at % g.width << "," << at / g.width;
      }
    }
  }
}

TEST_F(TextTest, MissingCharacterLeavesNoInkAndAdvancesHalfAnEm) {
  const float points = 32 * kScale;
  const Glyph& missing = font().GlyphOf(U'\U0010FFFD', points);
  EXPECT_FALSE(HasInk(missing));
  EXPECT_NEAR(missing.advance, font().GlyphOf(U'ロ', points).advance / 2, 1);
}

// Each text's top-left is the top-left of its character cell, whatever was
// drawn before it at another size.
TEST_F(TextTest, PrintAtPutsTheCellTopLeftAtThePoint) {
  struct Case {
    int x, y;
    float points;
  };
  const Case cases[] = {{20, 30, 16 * kScale}, {120, 8, 32 * kScale}, {0, 0, 28 * kScale}, {60, 70, 9.0f}};
  Surface pic = Canvas(0);
  pic.TextColor = 0xFFFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.x << "," << c.y);
    const Surface before = pic;
    pic.FontSize = c.points;
    PrintAt(pic, c.x, c.y, "H");
    const LineMetrics line = font().Metrics(c.points);
    const Rect ink = ChangedBox(before, pic);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.y0, c.y);
    EXPECT_GE(ink.x0, c.x - 1);
    EXPECT_LE(ink.y1, c.y + line.height);
    EXPECT_LE(ink.x1, c.x + font().GlyphOf(U'H', c.points).advance + 1);
    EXPECT_EQ(pic.CurrentX, 0);
    EXPECT_EQ(pic.CurrentY, c.y + line.height);
  }
}

TEST_F(TextTest, FullWidthIsTwiceHalfWidthAndTextsAreFixedPitch) {
  for (float points : kGameSizes) {
    SCOPED_TRACE(testing::Message() << points << " pt");
    const int half = font().GlyphOf(U'H', points).advance;
    for (char32_t ch : DecodeUtf8(AllGameChars())) {
      const int advance = font().GlyphOf(ch, points).advance;
      if (ch < 0x80) {
        EXPECT_EQ(advance, half) << static_cast<char>(ch);
      } else if (ch != U'×') {  // the multiplication sign's width depends on the face
        EXPECT_NEAR(advance, 2 * half, 1) << "U+" << std::hex << static_cast<unsigned>(ch);
      }
    }
  }
  // Ten characters end nine advances to the right of where one ends.
  const float points = 16 * kScale;
  Surface one = Canvas(0), ten = Canvas(0);
  one.FontSize = ten.FontSize = points;
  one.TextColor = ten.TextColor = 0xFFFFFF;
  PrintAt(one, 4, 4, "0");
  PrintAt(ten, 4, 4, "0000000000");
  EXPECT_EQ(ChangedBox(Canvas(0), ten).x1 - ChangedBox(Canvas(0), one).x1, 9 * font().GlyphOf(U'0', points).advance);
}

// The cells of the face the game was drawn with, at the edges of each run of
// half-width characters.
TEST(ReferenceFaceCells, AsciiAndTheHalfWidthFormsTakeHalfACellAndTheRestAWholeOne) {
  struct Case {
    char32_t ch;
    bool half;
  };
  const Case cases[] = {
      {U'\0', true},      {U' ', true},       {U'~', true},           {U'\x7F', true},   {U'\x80', false},
      {U'×', false},      {U'ロ', false},     {U'\uFF60', false},     {U'\uFF61', true}, {U'ｱ', true},
      {U'\uFFDC', true},  {U'\uFFDD', false}, {U'\uFFE7', false},     {U'\uFFE8', true}, {U'\uFFEE', true},
      {U'\uFFEF', false}, {U'Ａ', false},     {U'\U0001F600', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReferenceFaceTakesHalfCell(c.ch), c.half) << "U+" << std::hex << static_cast<unsigned>(c.ch);
  }
}

// The cell rule is the game's, handed to the font: a rule that gives every
// character half a cell narrows the full-width ones to half an em, their ink
// kept in the middle of the cell; with no rule each keeps the face's width.
TEST(TextCells, TheFontFitsEachCharacterToTheCellTheRuleHandedToItGives) {
  constexpr float kPoints = 16 * kScale;
  std::string error;
  const std::unique_ptr<Font> game = OpenGameFont(error);
  ASSERT_NE(game, nullptr) << error;
  FaceWanted all_half = GameFace();
  all_half.families = {game->Family()};
  all_half.half_cell = [](char32_t) { return true; };
  FaceWanted none = all_half;
  none.half_cell = nullptr;
  const std::unique_ptr<Font> halved = Font::Open(all_half, error);
  const std::unique_ptr<Font> unfitted = Font::Open(none, error);
  ASSERT_TRUE(halved && unfitted) << error;
  const int half = game->GlyphOf(U'H', kPoints).advance;
  for (const char32_t ch : {U'ロ', U'ク', U'ゲ'}) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(ch));
    const Glyph& whole = game->GlyphOf(ch, kPoints);
    ASSERT_NEAR(whole.advance, 2 * half, 1) << "a full-width character in the game's cells";
    EXPECT_EQ(unfitted->GlyphOf(ch, kPoints).advance, whole.advance);
    const Glyph& narrowed = halved->GlyphOf(ch, kPoints);
    EXPECT_NEAR(narrowed.advance, half, 1);
    EXPECT_EQ(narrowed.left, whole.left + (narrowed.advance - whole.advance) / 2) << "moved into the middle";
  }
  EXPECT_EQ(halved->GlyphOf(U'H', kPoints).advance, half) << "a half-width character stays as it is";
}

// 16 × 4/3 pt is 28.44 px: rounding it to 21 pt (28 px) would lose the
// taller cell and the wider glyphs.
TEST_F(TextTest, FractionalSizeIsNotRoundedToWholePoints) {
  const float fractional = 16 * kScale;
  EXPECT_GT(font().Metrics(fractional).height, font().Metrics(21.0f).height);
  EXPECT_GT(font().GlyphOf(U'ロ', fractional).width, font().GlyphOf(U'ロ', 21.0f).width);
}

TEST_F(TextTest, KeptGlyphStaysPutAsTheCacheGrowsAndEachSizeHasItsOwn) {
  const float small = 16 * kScale, large = 64 * kScale;
  const Glyph* first = &font().GlyphOf(U'ス', small);
  const int width = first->width;
  for (char32_t ch = U'\u4E00'; ch < U'\u4E00' + 600; ++ch) font().GlyphOf(ch, small);
  EXPECT_EQ(&font().GlyphOf(U'ス', small), first);
  EXPECT_EQ(first->width, width);
  const Glyph& other = font().GlyphOf(U'ス', large);
  EXPECT_NE(&other, first);
  EXPECT_GT(other.width, first->width);
}

TEST(DecodeUtf8, DecodesAndReplacesEachBadByte) {
  const std::string buffer = "\xE3\x83\x8D";  // ネ, cut short below
  struct Case {
    const char* name;
    std::string_view text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"ascii", "HI-SCORE", U"HI-SCORE"},
      {"katakana", "ロ", U"ロ"},
      {"two-byte sign", "×2", U"×2"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"truncated at the end", std::string_view(buffer).substr(0, 2), U"\uFFFD\uFFFD"},
      {"stray continuation", "\x83Z", U"\uFFFDZ"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"empty", "", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}

// Text over a filled background changes only pixels under coverage, so the
// background shows through between the strokes.
TEST_F(TextTest, TextLeavesTheBackgroundBetweenStrokes) {
  const Color background = 0x0000FF;
  const float points = 28 * kScale;
  Surface pic = Canvas(background);
  pic.FontSize = points;
  pic.TextColor = 0xFFFFFF;
  const int x = 30, y = 20;
  PrintAt(pic, x, y, "ロ");
  const Glyph& g = font().GlyphOf(U'ロ', points);
  const int left = x + g.left, top = y + font().Metrics(points).ascent - g.top;
  int partial = 0;
  for (int py = 0; py < pic.Height(); ++py) {
    for (int px = 0; px < pic.Width(); ++px) {
      const bool inside = px >= left && px < left + g.width && py >= top && py < top + g.height;
      const int coverage = inside ? g.coverage[static_cast<std::size_t>((py - top) * g.width + (px - left))] : 0;
      const Color pixel = pic.Pixel(px, py);
      if (coverage == 0) {
        ASSERT_EQ(pixel, background) << px << "," << py;
      } else {
        ASSERT_NE(pixel, background) << px << "," << py;
      }
      if (coverage > 0 && coverage < 255) ++partial;
    }
  }
  EXPECT_GT(partial, 0) << "edges are blended, not painted";
  EXPECT_EQ(pic.Pixel(left + g.width / 2, top + g.height / 2), background) << "the hole of ロ";
}

// Each channel under a partly covered pixel is the text's and the
// background's mixed by the coverage, rounded to the nearest value, for
// every channel value of the background.
TEST_F(TextTest, TextMixesEachChannelByItsCoverage) {
  const float points = 28 * kScale;
  const Glyph& g = font().GlyphOf(U'ロ', points);
  const int x = 30, y = 20;
  const int left = x + g.left, top = y + font().Metrics(points).ascent - g.top;
  int partial = 0;
  for (unsigned v = 0; v < 256; ++v) {
    const Color background = (v << 16) | ((255 - v) << 8) | ((v * 37 + 11) & 0xFF);
    const Color ink = (((v * 91 + 200) & 0xFF) << 16) | (v << 8) | (255 - v);
    Surface pic = Canvas(background);
    pic.FontSize = points;
    pic.TextColor = ink;
    PrintAt(pic, x, y, "ロ");
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const int c = g.coverage[static_cast<std::size_t>(row * g.width + col)];
        Color expected = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const int s = (ink >> shift) & 0xFF, d = (background >> shift) & 0xFF;
          expected |= static_cast<Color>(std::lround((s * c + d * (255 - c)) / 255.0)) << shift;
        }
        ASSERT_EQ(pic.Pixel(left + col, top + row), expected) << col << "," << row << " coverage " << c << " v " << v;
        partial += c > 0 && c < 255;
      }
    }
  }
  EXPECT_GT(partial, 0);
}

// Text that runs past any edge is cut off there: what is left is exactly
// that part of the same text drawn where it fits.
TEST_F(TextTest, TextCutOffAtTheEdgesKeepsTheVisiblePart) {
  const float points = 32 * kScale;
  const int shift_x = 50, shift_y = 50;
  Surface whole = Canvas(0x204060);
  whole.FontSize = points;
  whole.TextColor = 0xF0E0D0;
  PrintAt(whole, shift_x - 13, shift_y - 9, "ロクマス 123");
  Surface cut(60, 40);
  cut.FillBox(0, 0, cut.Width() - 1, cut.Height() - 1, 0x204060);
  cut.SetFont(&font());
  cut.FontSize = points;
  cut.TextColor = 0xF0E0D0;
  PrintAt(cut, -13, -9, "ロクマス 123");
  for (int y = 0; y < cut.Height(); ++y) {
    for (int x = 0; x < cut.Width(); ++x) ASSERT_EQ(cut.Pixel(x, y), whole.Pixel(x + shift_x, y + shift_y)) << x << "," << y;
  }
  int inked = 0;
  for (int y = 0; y < cut.Height(); ++y) {
    for (int x = 0; x < cut.Width(); ++x) inked += cut.Pixel(x, y) != 0x204060;
  }
  EXPECT_GT(inked, 0) << "part of the text shows";
}

// A text drawn within a rectangle is that part of the whole text and
// nothing else: the pixels outside are left as they were and only the
// rectangle is marked changed. Drawn within the pieces of a tiling, it is
// the whole text, each pixel inked once.
TEST_F(TextTest, TextDrawnWithinARectangleIsThatPartOfTheWholeText) {
  const float points = 32 * kScale;
  const Color background = 0x204060, ink = 0xF0E0D0;
  auto draw = [&](Surface& pic, const Rect* within) {
    pic.FontSize = points;
    pic.TextColor = ink;
    if (within != nullptr) {
      PrintAt(pic, 20, 30, "GAME OVER", *within);
    } else {
      PrintAt(pic, 20, 30, "GAME OVER");
    }
  };
  Surface whole = Canvas(background);
  draw(whole, nullptr);

  struct Case {
    const char* name;
    Rect within;
  } cases[] = {
      {"the left part, cutting a letter", Rect{0, 0, 71, 160}},
      {"a band across the middle", Rect{0, 45, 240, 52}},
      {"a rectangle reaching past the surface", Rect{-50, -50, 100, 1000}},
      {"an empty rectangle", Rect{90, 40, 90, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface part = Canvas(background);
    part.TakeDamage();
    draw(part, &c.within);
    int inked = 0;
    for (int y = 0; y < part.Height(); ++y) {
      for (int x = 0; x < part.Width(); ++x) {
        const bool inside = x >= c.within.x0 && x < c.within.x1 && y >= c.within.y0 && y < c.within.y1;
        ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x, y) : background) << x << "," << y;
        inked += part.Pixel(x, y) != background;
      }
    }
    EXPECT_EQ(inked > 0, !c.within.Empty());
    const Damage changed = part.TakeDamage();
    for (const Rect& r : changed.Rects()) {
      EXPECT_TRUE(r.x0 >= c.within.x0 && r.y0 >= c.within.y0 && r.x1 <= c.within.x1 && r.y1 <= c.within.y1)
          << "damage " << r.x0 << "," << r.y0 << "-" << r.x1 << "," << r.y1;
    }
  }

  Surface tiled = Canvas(background);
  for (const Rect& tile : {Rect{0, 0, 71, 160}, Rect{71, 0, 150, 44}, Rect{71, 44, 150, 160}, Rect{150, 0, 240, 160}}) {
    draw(tiled, &tile);
  }
  for (int y = 0; y < tiled.Height(); ++y) {
    for (int x = 0; x < tiled.Width(); ++x) ASSERT_EQ(tiled.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
