// Golden replay: a seed and a recorded list of presses, played headless frame
// by frame, whose per-frame digest of the board and of the picture on the
// game surface must match the stored ones.
//
// To record afresh after a deliberate change of the rules, run the test with
// ROKUMASU_GOLDEN_RECORD=1: a simple player makes the presses, and the
// replay and digest files in tests/golden/ are written anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scene.h"

namespace {
struct Press {
  int frame, x, y;
};

struct Replay {
  std::uint32_t seed = 0;
  GameMode mode = GameMode::Endless;
  std::vector<Press> presses;
};

// Everything the rules decide, as one line.
std::string StateLine(BoardAccess& b) {
  std::ostringstream out;
  out << static_cast<int>(b.State()) << ' ' << b.Score() << ' ' << b.Time() << ' ' << b.Level() << ' ' << b.Chain() << ' '
      << b.MergedTotal() << ' ' << b.Current() << b.NextNum(0) << b.NextNum(1) << ' ' << b.CurCol() << b.CurRow()
      << ' ';
  for (int c = 0; c < 6; ++c) {
    for (int r = 0; r < 6; ++r) {
      const CPanel& p = b.Panel(c, r);
      out << static_cast<int>(p.GetColor()) << p.GetNumber() << static_cast<int>(p.GetState()) << p.GetCountdown();
    }
  }
  return out.str();
}

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  return h;
}

// Every pixel of the picture, row by row, a pixel at a time.
std::uint64_t PictureDigest(const Surface& pic) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < pic.Height(); ++y) {
    const Color* row = pic.Row(y);
    for (int x = 0; x < pic.Width(); ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}

struct Digests {
  std::vector<std::string> board;    // one line per frame
  std::vector<std::string> picture;  // one line per frame
};

// Whether placing `number` at (c, r) would pair it with a white neighbour.
bool Merges(BoardAccess& b, int c, int r, std::int16_t number) {
  constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : kSides) {
    const int nc = c + d[0], nr = r + d[1];
    if (nc < 0 || nc > 5 || nr < 0 || nr > 5) continue;
    const CPanel& p = b.Panel(nc, nr);
    if (p.GetColor() == PanelColor::White && p.GetNumber() == number) return true;
  }
  return false;
}

std::string GoldenPath(const std::string& name) { return std::string(ROKUMASU_GOLDEN_DIR) + "/" + name; }

// Plays a game to its dismissal. With `record`, a player that favours merges
// makes the presses and appends them to `replay`; otherwise the recorded
// presses are played back. Returns the digests of every frame.
Digests Play(Replay& replay, bool record) {
  HeadlessHost host;
  EngineRandom engine;
  FrmGame frm(host, engine, OpenedGameFont());
  frm.Load();
  engine.Seed(replay.seed);  // Load seeded it from the clock
  BoardAccess board(frm.Board());
  frm.Board().Start(replay.mode);
  frm.InGame = WindowState::Game;
  EngineRandom player(replay.seed ^ 0x5EED);
  Digests digests;
  std::size_t next = 0;
  for (int frame = 1; frm.InGame == WindowState::Game && frame < 100000; ++frame) {
    if (record) {
      const bool waiting = board.State() == BoardState::Waiting;
      const bool ended = board.State() == BoardState::Over && board.Remain() == 0;
      if ((waiting && player.Next() < 0.3f) || ended) {
        int best_c = -1, best_r = -1;
        for (int c = 0; c < 6; ++c) {
          for (int r = 0; r < 6; ++r) {
            if (board.Panel(c, r).GetState() != PanelState::Target) continue;
            const bool merges = Merges(board, c, r, board.Current());
            if (best_c < 0 || merges || player.Next() < 0.3f) best_c = c, best_r = r;
            if (merges) break;
          }
        }
        if (best_c < 0) best_c = best_r = 0;
        replay.presses.push_back({frame, kBoardLeft + 64 * best_c + 20, kBoardTop + 64 * best_r + 40});
      }
    }
    while (next < replay.presses.size() && replay.presses[next].frame == frame) {
      frm.MouseDown(1, 0, static_cast<float>(replay.presses[next].x), static_cast<float>(replay.presses[next].y));
      ++next;
    }
    frm.Timer();
    host.Present(frm.PicGame);
    std::ostringstream line, picture;
    line << frame << ' ' << std::hex << Fnv1a(StateLine(board));
    // What the player sees: only what was presented has reached the screen.
    picture << frame << ' ' << std::hex << PictureDigest(host.screen);
    digests.board.push_back(line.str());
    digests.picture.push_back(picture.str());
  }
  return digests;
}

void WriteReplay(const std::string& name, const Replay& r) {
  std::ofstream out(GoldenPath(name + ".replay"));
  out << "seed " << r.seed << "\nmode " << static_cast<int>(r.mode) << "\n";
  for (const Press& p : r.presses) out << "press " << p.frame << ' ' << p.x << ' ' << p.y << "\n";
}

Replay ReadReplay(const std::string& name) {
  std::ifstream in(GoldenPath(name + ".replay"));
  Replay r;
  std::string word;
  int mode = 0;
  while (in >> word) {
    if (word == "seed") in >> r.seed;
    if (word == "mode" && in >> mode) r.mode = static_cast<GameMode>(mode);
    if (word == "press") {
      Press p{};
      in >> p.frame >> p.x >> p.y;
      r.presses.push_back(p);
    }
  }
  return r;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
}

void CheckGolden(const std::string& name, std::uint32_t seed, GameMode mode) {
  const char* record = std::getenv("ROKUMASU_GOLDEN_RECORD");
  if (record != nullptr && std::string(record) == "1") {
    Replay replay{seed, mode, {}};
    const Digests digests = Play(replay, true);
    WriteReplay(name, replay);
    WriteLines(GoldenPath(name + ".digest"), digests.board);
    WriteLines(GoldenPath(name + ".pictures"), digests.picture);
    GTEST_SKIP() << "recorded " << digests.board.size() << " frames into " << GoldenPath(name + ".digest");
  }
  Replay replay = ReadReplay(name);
  ASSERT_EQ(replay.seed, seed) << "missing or damaged " << GoldenPath(name + ".replay");
  ASSERT_FALSE(replay.presses.empty());
  const std::vector<std::string> expected = ReadLines(GoldenPath(name + ".digest"));
  const std::vector<std::string> pictures = ReadLines(GoldenPath(name + ".pictures"));
  const Digests actual = Play(replay, false);
  ASSERT_EQ(pictures.size(), expected.size()) << "missing or damaged " << GoldenPath(name + ".pictures");
  for (std::size_t i = 0; i < std::min(expected.size(), actual.board.size()); ++i) {
    ASSERT_EQ(actual.board[i], expected[i]) << name << ": the game took another turn in frame " << i + 1;
    ASSERT_EQ(actual.picture[i], pictures[i]) << name << ": the picture differs in frame " << i + 1;
  }
  EXPECT_EQ(actual.board.size(), expected.size()) << name << ": the game ran for another number of frames";
}

TEST(GoldenReplay, EndlessGame) { CheckGolden("endless", 20261220, GameMode::Endless); }
TEST(GoldenReplay, PuzzleGame) { CheckGolden("puzzle", 1220, GameMode::Puzzle); }
}  // namespace
