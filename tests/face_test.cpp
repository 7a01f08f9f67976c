// The game with a stand-in face: its texts stay inside the areas the game clears and where the reference face puts
// them. Run once per stand-in face, with a fontconfig file that offers only that face (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/pixels.h"
#include "support/scene.h"

namespace {

constexpr Color kPoison = 0x123456;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool Inside(const Rect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

// Pixels that differ from `color` outside every one of `kept`.
int ChangedOutside(const Surface& s, Color color, const std::vector<Rect>& kept) {
  int changed = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const bool in_kept = std::any_of(kept.begin(), kept.end(), [&](const Rect& r) { return Inside(r, x, y); });
      if (!in_kept && s.Pixel(x, y) != color) ++changed;
    }
  }
  return changed;
}

TEST(StandInFace, IsTheOneTheFontconfigFileOffers) {
  EXPECT_EQ(OpenedGameFont().Family(), Env("ROKUMASU_EXPECTED_FAMILY"));
}

// Every value the game writes, painted over a surface of another colour:
// nothing but the three cleared areas (and the panels and previews, which
// are copied, not written) may change.
TEST(StandInFace, ValuesLeaveNoInkOutsideTheAreasClearedForThem) {
  Scene s;
  ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
  struct Values {
    std::int32_t score;
    std::int16_t level, time;
    std::int16_t merged = 0, chain = 0;  // the multiplier form when chain > 0
  };
  std::vector<Values> values = {{0, 1, 1000},          {99999999, 32767, 32767}, {123456789, -32768, 0},
                                {-2147483647, 9, 1},   {0, 1, 1000, 3, 2},       {0, 1, 1000, 36, 181},
                                {0, 1, 1000, 3276, 1}, {0, 1, 1000, 1, 32767}};
  for (int i = 0; i < 64; ++i) {  // the runs of digits a game goes through
    values.push_back({i * 1234567, static_cast<std::int16_t>(i * 517), static_cast<std::int16_t>(i * 511)});
  }
  for (const Values& v : values) {
    SCOPED_TRACE(testing::Message() << "score " << v.score << " level " << v.level << " time " << v.time << " merged "
                                    << v.merged << " chain " << v.chain);
    s.board.Score() = v.score;
    s.board.Level() = v.level;
    s.board.Time() = v.time;
    s.board.MergeCount() = v.merged;
    s.board.Chain() = v.chain;
    s.board.State() = v.chain > 0 ? BoardState::Vanishing : BoardState::Waiting;
    Surface& shown = s.frm.PicGame;
    shown.FillBox(0, 0, shown.Width() - 1, shown.Height() - 1, kPoison);
    s.ForgetWhatIsShown();
    s.Paint();
    // The areas the game screen fills with the background before writing
    // the score line, the level and the time into them; where the preview
    // faces are copied each frame, and the board's cells.
    const std::vector<Rect> cleared = {kScoreArea.area, kLevelArea.area, kTimeArea.area};
    std::vector<Rect> kept = cleared;
    kept.insert(kept.end(), {kPreviewArea, kBoardArea});
    EXPECT_EQ(ChangedOutside(shown, kPoison, kept), 0);
    for (const Rect& area : cleared) EXPECT_GT(CountColor(shown, area, Shade::Blue), 0);
  }
}

struct InkBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the inked pixels span [x0, x1) × [y0, y1)
};

InkBox InkOf(Font& font, float points, int x, int y, std::string_view text) {
  Surface pic(640, 480);
  pic.SetFont(&font);
  pic.FontSize = points;
  pic.TextColor = 0xFFFFFF;
  PrintAt(pic, x, y, text);
  InkBox box{pic.Width(), pic.Height(), 0, 0};
  for (int py = 0; py < pic.Height(); ++py) {
    for (int px = 0; px < pic.Width(); ++px) {
      if (pic.Pixel(px, py) == 0) continue;
      box = InkBox{std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px + 1), std::max(box.y1, py + 1)};
    }
  }
  return box;
}

// The reference face, from a fontconfig file offering it alone, beside the
// stand-in the game opened.
Font& ReferenceFont() {
  static const std::unique_ptr<Font> font = [] {
    OpenedGameFont();  // first, so that the game chose among the offered faces alone
    // The font reads its fontconfig file afresh for each choice.
    setenv("FONTCONFIG_FILE", Env("ROKUMASU_REFERENCE_FONTS"), 1);
    std::string error;
    FaceWanted reference = GameFace();
    reference.families = {"IPAGothic"};
    auto f = Font::Open(reference, error);
    EXPECT_NE(f, nullptr) << error;
    return f;
  }();
  return *font;
}

// Every text at its place on the title and the game screen lies within three
// pixels of where the reference face puts it, the title's large letters,
// whose shapes differ most between faces, within six. (Before the faces
// shared the reference face's cell, Noto Sans Mono CJK JP put its texts 8 to
// 16 pixels lower.)
TEST(StandInFace, TextsLieWhereTheReferenceFacePutsThem) {
  struct Text {
    TextPlace at;
    const char* text;
  };
  const Text texts[] = {
      {.at = kTitle.at, .text = "ロクマス"},
      {.at = kBestScoresLabel.at, .text = "HI-SCORE"},
      {.at = kBestScores[0].at, .text = "HITASURA:       0"},
      {.at = kBestScores[1].at, .text = "PUZZLE:       0"},
      {.at = kMenu[0].at, .text = "ひたすらモード"},
      {.at = kMenu[1].at, .text = "ぱずるモード"},
      {.at = kMenu[2].at, .text = "ゲームをやめる"},
      {.at = kCreditAt, .text = kCreditLine},
      {.at = kModeNames[0].at, .text = "HITASURA"},
      {.at = kModeNames[1].at, .text = "PUZZLE"},
      {.at = kHeadings[0].at, .text = "PANEL"},
      {.at = kHeadings[1].at, .text = "LEVEL"},
      {.at = kHeadings[2].at, .text = "TIME"},
      {.at = kGameOver.at, .text = "GAME OVER"},
      {.at = ValueTextAt(kScoreArea), .text = "SCORE12345678"},
      {.at = ValueTextAt(kScoreArea), .text = "      30 × 4"},
      {.at = ValueTextAt(kLevelArea), .text = " 32767"},
      {.at = ValueTextAt(kTimeArea), .text = "  3277"},
  };
  Font& game = OpenedGameFont();
  Font& reference = ReferenceFont();
  ASSERT_EQ(reference.Family(), "IPAGothic");
  const float scale = FontScaleFor(15);
  for (const Text& t : texts) {
    SCOPED_TRACE(testing::Message() << '"' << t.text << "\" at " << t.at.x << "," << t.at.y << " size " << t.at.size);
    const float points = static_cast<float>(t.at.size) * scale;
    const InkBox got = InkOf(game, points, t.at.x, t.at.y, t.text);
    const InkBox want = InkOf(reference, points, t.at.x, t.at.y, t.text);
    const int slack = t.at.size < 64 ? 3 : 6;
    EXPECT_NEAR(got.x0, want.x0, slack);
    EXPECT_NEAR(got.y0, want.y0, slack);
    EXPECT_NEAR(got.x1, want.x1, slack);
    EXPECT_NEAR(got.y1, want.y1, slack);
  }
}

}  // namespace
