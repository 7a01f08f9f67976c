// Soak under random play: whole games of both modes driven through the
// window's handlers by a seeded random player, the board checked after every
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/headless_host.h"
#include "support/board_access.h"
#include "support/board_invariants.h"
#include "support/scene.h"
#include "window/frm_game.h"

namespace {
using B = BoardState;
using P = PanelState;

// ROKUMASU_SOAK_SEED replays a run; ROKUMASU_SOAK_FRAMES sets how many game
// frames of its mode each soak plays (a few seconds' worth by default).
constexpr std::uint32_t kDefaultSeed = 20260611;
constexpr long long kDefaultFrames = 20'000;
constexpr int kWipeFrames = 5;               // from the game over until a press dismisses it
constexpr int kMaxBusyFrames = 400;          // frames of play in a row without a waiting one
constexpr long long kMaxGameFrames = 200'000;  // far beyond any game a random player keeps alive
// The title menu's items that start a game, by the mode's number.
constexpr auto kEndlessItem = static_cast<std::int16_t>(GameMode::Endless);
constexpr auto kPuzzleItem = static_cast<std::int16_t>(GameMode::Puzzle);

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

const char* ModeName(GameMode mode) { return NameOf(mode); }

bool OnBoard(int c, int r) { return c >= 0 && c < kBoardCells && r >= 0 && r < kBoardCells; }

// Where the random player points and presses.
class Player {
 public:
  explicit Player(std::uint32_t seed) : engine_(seed) {}
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < p; }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
  std::uint32_t Draw() { return static_cast<std::uint32_t>(engine_()); }
  template <typename T, std::size_t N>
  T OneOf(const std::array<T, N>& values) {
    return values[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
  }

  // A coordinate along an axis of the window `extent` pixels long: on the
  // board, in the window, at the edges, anywhere in 16 bits, or now and then a
  // value no desktop hands over (fractions, huge, infinite, NaN).
  float Coordinate(int extent) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr std::array<float, 9> kOdd = {1e6f, -1e6f, 3.4e38f, -3.4e38f, kInf, -kInf,
                                           std::numeric_limits<float>::quiet_NaN(), -0.0f, 32767.5f};
    constexpr std::array<float, 5> kFractions = {0.5f, -0.5f, 0.25f, 0.999f, -0.001f};
    switch (Between(0, 9)) {
      case 0:
      case 1:
      case 2:
        return static_cast<float>(Between(kBoardLeft, kBoardRight - 1));
      case 3:
      case 4:
        return static_cast<float>(Between(0, extent - 1));
      case 5:
        return static_cast<float>(OneOf(
            std::array<int, 8>{-1, 0, kBoardLeft - 1, kBoardLeft, kBoardRight - 1, kBoardRight, extent - 1, extent}));
      case 6:
      case 7:
      case 8:
        return static_cast<float>(Between(-32768, 32767));
      default:
        if (Chance(0.7)) return static_cast<float>(Between(-40, extent + 40)) + OneOf(kFractions);
        return OneOf(kOdd);
    }
  }

 private:
  std::mt19937 engine_;
};

// How one game is played: how often the player acts between two frames and
// how keenly it places on targets (keen players fill the board up).
struct Style {
  double activity;
  double target_bias;
};
constexpr std::array<Style, 5> kStyles = {{{0.3, 0.0}, {0.5, 0.02}, {0.3, 0.2}, {0.2, 0.8}, {0.6, 1.0}}};

struct Tally {
  long long frames = 0;
  long long title_frames = 0;
  std::array<long long, 2> game_frames{};
  std::array<long long, 2> games{};
  long long timeouts = 0;
  long long no_target = 0;
  long long closes = 0;
  long long unseen_title_presses = 0;  // before the title was shown again after a game
  long long longest_game = 0;
  int longest_busy = 0;
  long long total_games() const { return games[0] + games[1]; }
};

// What the board showed before a frame, for the checks after it.
struct Before {
  BoardState state;
  std::int16_t time, current, next0, next1, click_col, click_row;
  std::int32_t score;
  bool clicked;
};

bool IsWhole16(float v) { return std::floor(v) == v && v >= -32768.0f && v <= 32767.0f; }

class Soak {
 public:
  Soak(std::uint32_t seed, GameMode aim)
      : seed_(seed), aim_(aim), player_(seed ^ (0x9E3779B9u * (static_cast<unsigned>(aim) + 1u))) {
    NewTable();
  }

  void Run(long long budget) {
    while (tally_.game_frames[static_cast<std::size_t>(aim_)] < budget) {
      if (t_->frm.InGame == WindowState::Title) {
        ActOnTitle();
      } else {
        ActInGame();
      }
      if (::testing::Test::HasFatalFailure()) return;
      if (t_->frm.Closed()) {
        ++tally_.closes;
        NewTable();
        continue;
      }
      Frame();
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  const Tally& tally() const { return tally_; }

 private:
  // A window on a headless desktop whose board draws from a seeded engine.
  void NewTable() {
    t_ = std::make_unique<Scene>(SceneSetup{.seed = player_.Draw()});
    title_shown_ = true;  // at start-up a press acts before the first title frame
  }
  BoardAccess& board() { return t_->board; }
  FrmGame& frm() { return t_->frm; }

  // ---- the title screen ----

  std::int16_t PickItem() {
    const auto aim = static_cast<std::int16_t>(aim_);
    if (player_.Chance(0.8)) return aim;
    return player_.Chance(0.5) ? static_cast<std::int16_t>(1 - aim) : kQuitItem;
  }

  void ActOnTitle() {
    if (player_.Chance(0.5)) {
      const Rect band = MenuBandArea(PickItem());
      frm().MouseMove(0, 0, static_cast<float>(player_.Between(band.x0, band.x1 - 1)),
                      static_cast<float>(player_.Between(band.y0, band.y1 - 1)));
    } else if (player_.Chance(0.3)) {
      frm().MouseMove(0, 0, player_.Coordinate(kGameWidth), player_.Coordinate(kGameHeight));
    }
    if (!player_.Chance(0.3)) return;
    // Mostly where the pointer is; now and then elsewhere, as when the
    // window has moved under a still pointer.
    const bool where_pointed = player_.Chance(0.7);
    const float x = where_pointed ? frm().MouseX : player_.Coordinate(kGameWidth);
    const float y = where_pointed ? frm().MouseY : player_.Coordinate(kGameHeight);
    const std::int16_t item = ItemUnder(WholePixel(x), WholePixel(y));
    if (item == kQuitItem && !player_.Chance(0.2)) return;  // quits now and then only
    frm().MouseDown(1, 0, x, y);
    CheckTitlePress(item);
  }

  // A position as the window records it: the nearest whole pixel, held in
  // the 16-bit range.
  static int WholePixel(float v) {
    if (!(v >= -32768.0f)) return -32768;  // also NaN
    return static_cast<int>(std::min(std::nearbyint(static_cast<double>(v)), 32767.0));
  }

  // The menu item whose band holds (x, y), or -1.
  static std::int16_t ItemUnder(int x, int y) {
    for (std::int16_t item = 0; item < static_cast<std::int16_t>(kMenu.size()); ++item) {
      const Rect band = MenuBandArea(item);
      if (x >= band.x0 && x < band.x1 && y >= band.y0 && y < band.y1) return item;
    }
    return -1;
  }

  void CheckTitlePress(std::int16_t hover) {
    if (!title_shown_) {
      ASSERT_EQ(frm().InGame, WindowState::Title)
          << "a press before the title is shown again starts nothing" << Where();
      ASSERT_FALSE(t_->frm.Closed()) << "nor ends the program" << Where();
      ++tally_.unseen_title_presses;
      return;
    }
    if (hover == kEndlessItem || hover == kPuzzleItem) {
      ASSERT_EQ(frm().InGame, WindowState::Game) << "a press on menu item " << hover << " starts a game" << Where();
      ASSERT_EQ(static_cast<std::int16_t>(board().Mode()), hover) << Where();
      ASSERT_EQ(board().State(), B::Opening) << Where();
      ASSERT_EQ(board().Score(), 0) << Where();
      BeginGame();
    } else {
      ASSERT_EQ(frm().InGame, WindowState::Title) << "a press off the menu, hover " << hover << Where();
      ASSERT_EQ(t_->frm.Closed(), hover == kQuitItem) << "hover " << hover << Where();
    }
  }

  // The item the pointer highlights.
  void CheckTitleFrame() {
    const int x = frm().MouseX, y = frm().MouseY;
    const std::int16_t hover = frm().Hover;
    if (const std::int16_t item = ItemUnder(x, y); item >= 0) {
      ASSERT_EQ(hover, item) << "pointer " << x << "," << y << Where();
    } else {
      ASSERT_TRUE(hover < 0 || hover > kQuitItem) << "pointer " << x << "," << y << " hover " << hover << Where();
    }
  }

  // ---- a game ----

  void BeginGame() {
    mode_ = board().Mode();
    ++tally_.games[static_cast<std::size_t>(mode_)];
    style_ = player_.OneOf(kStyles);
    game_frames_ = 0;
    last_score_ = 0;
    busy_run_ = 0;
    over_frames_ = -1;
    dismissed_ = false;
  }

  void EndGame() {
    tally_.longest_game = std::max(tally_.longest_game, game_frames_);
    title_shown_ = false;  // the game's last frame stays until the next title frame
  }

  void ActInGame() {
    if (board().State() == B::Waiting && player_.Chance(style_.target_bias)) PressTarget();
    if (board().State() == B::Over && board().Remain() == 0 && player_.Chance(0.3)) PressAnywhere();
    for (int event = 0; event < 3 && player_.Chance(style_.activity); ++event) {
      if (player_.Chance(0.5)) {
        frm().MouseMove(0, 0, player_.Coordinate(kGameWidth), player_.Coordinate(kGameHeight));
      } else {
        PressAnywhere();
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  void PressTarget() {
    std::vector<std::pair<int, int>> targets;
    for (int c = 0; c < kBoardCells; ++c) {
      for (int r = 0; r < kBoardCells; ++r) {
        if (board().Panel(c, r).GetState() == P::Target) targets.emplace_back(c, r);
      }
    }
    if (targets.empty()) return;  // CheckTargets reports a waiting board without one
    const auto [c, r] = targets[static_cast<std::size_t>(player_.Between(0, static_cast<int>(targets.size()) - 1))];
    frm().MouseDown(1, 0, static_cast<float>(kBoardLeft + kPanelSize * c + player_.Between(0, kPanelSize - 1)),
                    static_cast<float>(kBoardTop + kPanelSize * r + player_.Between(0, kPanelSize - 1)));
    ASSERT_TRUE(board().Clicked()) << "a press on target " << c << "," << r << Where();
    ASSERT_EQ(board().ClickCol(), c) << Where();
    ASSERT_EQ(board().ClickRow(), r) << Where();
  }

  void PressAnywhere() {
    const float x = player_.Coordinate(kGameWidth), y = player_.Coordinate(kGameHeight);
    const BoardState state = board().State();
    const bool dismissable = state == B::Over && board().Remain() == 0;
    const bool was_clicked = board().Clicked();
    frm().MouseDown(1, 0, x, y);
    if (dismissable) {
      dismissed_ = true;
      ASSERT_FALSE(board().Playing()) << "a press after the wipe dismisses the game" << Where();
      return;
    }
    ASSERT_TRUE(board().Playing()) << "press at " << x << "," << y << Where();
    if (state != B::Waiting) {
      ASSERT_EQ(board().Clicked(), was_clicked) << "a press outside waiting is lost" << Where();
      return;
    }
    if (!IsWhole16(x) || !IsWhole16(y)) return;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const bool on_board = px >= kBoardLeft && px < kBoardRight && py >= kBoardTop && py < kBoardBottom;
    const int c = on_board ? (px - kBoardLeft) / kPanelSize : -1, r = on_board ? (py - kBoardTop) / kPanelSize : -1;
    const bool on_target = on_board && board().Panel(c, r).GetState() == P::Target;
    ASSERT_EQ(board().Clicked(), was_clicked || on_target) << "press at " << px << "," << py << Where();
    if (on_target) {
      ASSERT_EQ(board().ClickCol(), c) << Where();
      ASSERT_EQ(board().ClickRow(), r) << Where();
    }
  }

  Before Snapshot() {
    BoardAccess& b = board();
    return Before{b.State(),    b.Time(),     b.Current(), b.NextNum(0), b.NextNum(1),
                  b.ClickCol(), b.ClickRow(), b.Score(),   b.Clicked()};
  }

  void Frame() {
    const bool in_game = frm().InGame == WindowState::Game;
    const Before before = Snapshot();
    frm().Timer();
    ++tally_.frames;
    if (!in_game) {
      ++tally_.title_frames;
      title_shown_ = true;
      CheckTitleFrame();
      return;
    }
    ++tally_.game_frames[static_cast<std::size_t>(mode_)];
    ++game_frames_;
    CheckGameFrame(before);
  }

  void CheckGameFrame(const Before& before) {
    const std::string fault = BoardFault(board());
    ASSERT_TRUE(fault.empty()) << "unsound board: " << fault << Where();
    if (dismissed_) {
      ASSERT_EQ(frm().InGame, WindowState::Title) << "the tick after the dismissing press returns to the title" << Where();
      EndGame();
      return;
    }
    ASSERT_EQ(frm().InGame, WindowState::Game) << "the game left for the title without a dismissing press" << Where();
    ASSERT_GE(board().Score(), last_score_) << "the score fell" << Where();
    last_score_ = board().Score();
    CheckTime(before);
    CheckPlacement(before);
    CheckProgress(before);
  }

  // The time falls by one in every waiting frame (a puzzle stage clear in that
  // frame adds to it) and never in any other frame.
  void CheckTime(const Before& before) {
    const std::int16_t time = board().Time();
    if (before.state != B::Waiting) {
      ASSERT_GE(time, before.time) << Where();
    } else if (mode_ == GameMode::Endless) {
      ASSERT_EQ(time, before.time - 1) << Where();
    } else {
      ASSERT_GE(time, before.time - 1) << Where();
    }
  }

  // A click taken while waiting puts the current number there, makes that
  // cell the cursor and moves the queue on, unless the time ran out first.
  void CheckPlacement(const Before& before) {
    if (before.state != B::Waiting || !before.clicked) return;
    const CPanel& placed = board().Panel(before.click_col, before.click_row);
    if (before.time == 1) {
      ASSERT_EQ(board().State(), B::Over) << Where();
      ASSERT_EQ(placed.GetNumber(), 0) << "a click in the last frame is not placed" << Where();
      return;
    }
    ASSERT_EQ(board().State(), B::Placing) << Where();
    ASSERT_EQ(placed.GetNumber(), before.current) << Where();
    ASSERT_EQ(placed.GetColor(), PanelColor::White) << Where();
    ASSERT_EQ(placed.GetState(), P::Appear) << Where();
    ASSERT_EQ(board().CurCol(), before.click_col) << Where();
    ASSERT_EQ(board().CurRow(), before.click_row) << Where();
    ASSERT_EQ(board().Current(), before.next0) << Where();
    ASSERT_EQ(board().NextNum(0), before.next1) << Where();
    ASSERT_FALSE(board().Clicked()) << Where();
  }

  // Every game comes back to waiting within a bounded run of frames, ends by
  // running out of time or of targets, and its wipe lasts five frames.
  void CheckProgress(const Before& before) {
    const BoardState state = board().State();
    ASSERT_LE(game_frames_, kMaxGameFrames) << "the game does not end" << Where();
    if (state == B::Waiting || state == B::Over) {
      busy_run_ = 0;
    } else {
      ++busy_run_;
      tally_.longest_busy = std::max(tally_.longest_busy, busy_run_);
      ASSERT_LE(busy_run_, kMaxBusyFrames) << "the board never waits again" << Where();
    }
    if (before.state == B::Over) {
      ASSERT_EQ(state, B::Over) << "an ended game stays over until dismissed" << Where();
      ++over_frames_;
      if (over_frames_ >= kWipeFrames) {
        ASSERT_EQ(board().Remain(), 0) << "the wipe runs on" << Where();
      }
      return;
    }
    if (state != B::Over) return;
    over_frames_ = 0;
    ASSERT_GE(board().HiScore(mode_), board().Score()) << Where();
    if (board().Time() == 0) {
      ++tally_.timeouts;
      ASSERT_EQ(before.state, B::Waiting) << "the time runs out only while waiting" << Where();
      return;
    }
    ++tally_.no_target;
    const int cc = board().CurCol(), cr = board().CurRow();
    for (int c = cc - 1; c <= cc + 1; ++c) {
      for (int r = cr - 1; r <= cr + 1; ++r) {
        if (!OnBoard(c, r)) continue;
        ASSERT_NE(board().Panel(c, r).GetNumber(), 0) << "over with a cell free" << Cell(c, r) << Where();
      }
    }
  }

  // ---- failure messages ----

  static std::string Cell(int c, int r) { return " at cell " + std::to_string(c) + "," + std::to_string(r); }

  std::string Where() {
    std::ostringstream out;
    out << "\n  rerun: ROKUMASU_SOAK_SEED=" << seed_ << " (" << ModeName(aim_) << " soak), frame " << tally_.frames
        << ", game " << tally_.total_games() << " (" << ModeName(mode_) << ", its frame " << game_frames_
        << "), board state " << board().State() << ", remain " << board().Remain() << ", time " << board().Time()
        << ", cursor " << board().CurCol() << "," << board().CurRow() << "\n  board (number colour state):";
    for (int r = 0; r < kBoardCells; ++r) {
      out << "\n   ";
      for (int c = 0; c < kBoardCells; ++c) {
        const CPanel& p = board().Panel(c, r);
        out << ' ' << p.GetNumber() << p.GetColor() << p.GetState();
      }
    }
    return out.str();
  }

  std::uint32_t seed_;
  GameMode aim_;
  Player player_;
  std::unique_ptr<Scene> t_;
  // Whether the title is on the picture, or nothing yet at start-up: false
  // from the frame that ends a game until the next title frame.
  bool title_shown_ = true;
  Tally tally_;
  // The game under way.
  GameMode mode_ = GameMode::Endless;
  Style style_ = kStyles[0];
  long long game_frames_ = 0;
  std::int32_t last_score_ = 0;
  int busy_run_ = 0;
  int over_frames_ = -1;
  bool dismissed_ = false;
};

class SoakTest : public ::testing::TestWithParam<GameMode> {};

TEST_P(SoakTest, RandomPlayKeepsEveryFrameSoundAndEveryGameEnds) {
  const auto seed = static_cast<std::uint32_t>(EnvNumber("ROKUMASU_SOAK_SEED", kDefaultSeed));
  const auto budget = static_cast<long long>(EnvNumber("ROKUMASU_SOAK_FRAMES", kDefaultFrames));
  const auto started = std::chrono::steady_clock::now();
  Soak soak(seed, GetParam());
  soak.Run(budget);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Tally& t = soak.tally();
  std::cout << "soak " << ModeName(GetParam()) << ", seed " << seed << ": " << t.frames << " frames ("
            << t.game_frames[0] << " endless, " << t.game_frames[1] << " puzzle, " << t.title_frames << " title), "
            << t.total_games() << " games (" << t.games[0] << " endless, " << t.games[1] << " puzzle; " << t.timeouts
            << " out of time, " << t.no_target << " out of targets), " << t.closes << " quits, "
            << t.unseen_title_presses << " presses on a title not yet shown, longest game " << t.longest_game
            << " frames, longest run without waiting " << t.longest_busy << " frames, " << seconds << " s\n";
  if (::testing::Test::HasFatalFailure()) return;
  // A soak that never reached either ending would prove little.
  EXPECT_GT(t.timeouts, 0) << "seed " << seed;
  EXPECT_GT(t.no_target, 0) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(BothModes, SoakTest, ::testing::Values(GameMode::Endless, GameMode::Puzzle),
                         [](const ::testing::TestParamInfo<GameMode>& param_info) {
                           return std::string(param_info.param == GameMode::Endless ? "Endless" : "Puzzle");
                         });
}  // namespace
