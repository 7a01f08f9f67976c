// Golden replay: a seed and a recorded list of presses, played headless frame
// by frame, whose every frame (the board, and digests of the areas of the
// picture on the screen) must match the stored one; a frame that does not is
// told in words, part by part.
//
// To record afresh after a deliberate change of the rules or the drawing, run
// the test with ROKUMASU_GOLDEN_RECORD=1: a simple player makes the presses,
// and the .replay and .frames files in tests/golden/ are written anew.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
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

// What a frame left, each part under a short name of its own: what the rules
// decide ("state", "score", "time", "level", "chain", "merged", "queue",
// "cursor", and "c23" for the panel in column 2, row 3), and a digest of each
// area of the picture on the screen ("p23" for that cell, "p:score" and so
// on).
using Frame = std::map<std::string, std::string>;

// A cell's name in the file: its column and row after `prefix`, "c23".
std::string CellName(const char* prefix, int c, int r) { return prefix + std::to_string(c) + std::to_string(r); }

// A panel as the file writes it: colour, number, state, countdown ("w4A1"
// is a white 4 in Appear with a countdown of 1).
constexpr std::string_view kStateLetters = "STAVC";  // Still, Target, Appear, Vanish, Change
std::string PanelCode(const CPanel& p) {
  return (p.GetColor() == PanelColor::White ? "w" : "b") + std::to_string(p.GetNumber()) +
         kStateLetters[static_cast<std::size_t>(p.GetState())] + std::to_string(p.GetCountdown());
}

void AddBoard(BoardAccess& b, Frame& f) {
  f["state"] = NameOf(b.State());
  f["score"] = std::to_string(b.Score());
  f["time"] = std::to_string(b.Time());
  f["level"] = std::to_string(b.Level());
  f["chain"] = std::to_string(b.Chain());
  f["merged"] = std::to_string(b.MergedTotal());
  f["queue"] = std::to_string(b.Current()) + "," + std::to_string(b.NextNum(0)) + "," + std::to_string(b.NextNum(1));
  f["cursor"] = std::to_string(b.CurCol()) + "," + std::to_string(b.CurRow());
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      f[CellName("c", c, r)] = PanelCode(b.Panel(c, r));
    }
  }
}

// The areas of the screen a digest is kept of: each cell of the board, the
// previews, the three value areas as the board clears them, and the rest.
struct PictureAreas {
  std::vector<std::string> names;
  std::vector<std::size_t> area_of;  // per pixel, row by row; 0 the rest

  PictureAreas() : area_of(static_cast<std::size_t>(kGameWidth) * kGameHeight) {
    std::vector<std::pair<std::string, Rect>> areas = {
        {"p:previews", kPreviewArea},
        {"p:score", kScoreArea.area},
        {"p:level", kLevelArea.area},
        {"p:time", kTimeArea.area},
    };
    for (int c = 0; c < kBoardCells; ++c) {
      for (int r = 0; r < kBoardCells; ++r) areas.push_back({CellName("p", c, r), CellArea(c, r)});
    }
    names.push_back("p:rest");
    for (const auto& [name, rect] : areas) {
      names.push_back(name);
      for (int y = rect.y0; y < rect.y1; ++y) {
        for (int x = rect.x0; x < rect.x1; ++x)
          area_of[static_cast<std::size_t>(y * kGameWidth + x)] = names.size() - 1;
      }
    }
  }
};

// Each area's pixels, row by row, through FNV-1a, folded to 32 bits.
void AddPicture(const Surface& screen, Frame& f) {
  static const PictureAreas areas;
  std::vector<std::uint64_t> h(areas.names.size(), 1469598103934665603ull);
  for (int y = 0; y < screen.Height(); ++y) {
    const Color* row = screen.Row(y);
    for (int x = 0; x < screen.Width(); ++x) {
      std::uint64_t& a = h[areas.area_of[static_cast<std::size_t>(y * kGameWidth + x)]];
      a = (a ^ row[x]) * 1099511628211ull;
    }
  }
  for (std::size_t i = 0; i < h.size(); ++i) {
    std::ostringstream hex;
    hex << std::hex << ((h[i] >> 32) ^ (h[i] & 0xFFFFFFFFu));
    f[areas.names[i]] = hex.str();
  }
}

// The .frames file holds each frame as what changed since the frame before:
// "<frame> name=value name=value ...", the first frame in full.
std::string ChangeLine(int frame, const Frame& before, const Frame& now) {
  std::string line = std::to_string(frame);
  for (const auto& [name, value] : now) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != value) line += " " + name + "=" + value;
  }
  return line;
}

// The frames a file of change lines stands for, in full; a line that cannot
// be read ends the list there.
std::vector<Frame> FramesFromChanges(const std::vector<std::string>& lines) {
  std::vector<Frame> frames;
  Frame current;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::size_t frame = 0;
    if (!(in >> frame) || frame != frames.size() + 1) break;
    for (std::string part; in >> part;) {
      const std::size_t eq = part.find('=');
      if (eq == std::string::npos) return frames;
      current[part.substr(0, eq)] = part.substr(eq + 1);
    }
    frames.push_back(current);
  }
  return frames;
}

bool IsPicture(const std::string& name) { return name[0] == 'p'; }
bool IsCell(const std::string& name) { return name.size() == 3 && std::isdigit(static_cast<unsigned char>(name[1])); }

// The part of a frame a name stands for, in words: "score", "cell (2, 3)",
// "the picture of the score area".
std::string PartInWords(const std::string& name) {
  const std::string cell = IsCell(name) ? std::string("cell (") + name[1] + ", " + name[2] + ")" : "";
  if (!IsPicture(name)) return IsCell(name) ? cell : name;
  if (IsCell(name)) return "the picture of " + cell;
  if (name == "p:rest") return "the picture outside the board, the previews and the values";
  return "the picture of the " + name.substr(2) + " area";
}

// A cell's value in words: "w4A1" reads "white 4 in Appear, countdown 1".
std::string ValueInWords(const std::string& name, const std::string& value) {
  if (!IsCell(name) || IsPicture(name) || value.size() < 4) return value;
  const std::size_t state = kStateLetters.find(value[2]);
  const char* state_name = state == std::string_view::npos ? "no state" : NameOf(static_cast<PanelState>(state));
  return std::string(value[0] == 'w' ? "white " : "black ") + value[1] + " in " + state_name + ", countdown " +
         value.substr(3);
}

// Every part in which `actual` differs from `expected`, a line each.
std::string Differences(const Frame& expected, const Frame& actual) {
  std::string out;
  for (const auto& [name, want] : expected) {
    const auto got = actual.find(name);
    if (got != actual.end() && got->second == want) continue;
    out += "\n  " + PartInWords(name);
    if (IsPicture(name)) {
      out += " differs";
    } else {
      out += ": " + (got == actual.end() ? std::string("missing") : ValueInWords(name, got->second)) +
             "; the replay has " + ValueInWords(name, want);
    }
  }
  return out;
}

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

// More frames than any recorded game has; only a player that never lets
// the game end while recording reaches it.
constexpr int kMostFrames = 100000;

std::string GoldenPath(const std::string& name) { return std::string(ROKUMASU_GOLDEN_DIR) + "/" + name; }

// Called with each frame as soon as it has been played; false stops the
// game there.
using FrameSeen = std::function<bool(std::size_t frame, const Frame& f)>;

// Plays a game until it is dismissed or `seen` stops it. With `record`, a
// player that favours merges makes the presses and appends them to `replay`;
// otherwise the recorded presses are played back.
void Play(Replay& replay, bool record, const FrameSeen& seen) {
  Scene s({.seed = replay.seed});
  BoardAccess& board = s.board;
  s.StartGame(replay.mode);
  EngineRandom player(replay.seed ^ 0x5EED);
  std::size_t next = 0;
  for (int frame = 1; s.frm.InGame == WindowState::Game && frame < kMostFrames; ++frame) {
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
        const Rect cell = CellArea(best_c, best_r);
        replay.presses.push_back({frame, cell.x0 + 20, cell.y0 + 40});
      }
    }
    while (next < replay.presses.size() && replay.presses[next].frame == frame) {
      s.frm.MouseDown(1, 0, static_cast<float>(replay.presses[next].x), static_cast<float>(replay.presses[next].y));
      ++next;
    }
    s.Tick();
    Frame f;
    AddBoard(board, f);
    // What the player sees: only what was presented has reached the screen.
    AddPicture(s.host.screen, f);
    if (!seen(static_cast<std::size_t>(frame), f)) return;
  }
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

// Plays `replay` back against the frames recorded of it and stops at the
// first frame that differs, or at the first the recorded game did not have:
// a slip in the rules that keeps the game from ending would otherwise play
// on to kMostFrames. Empty when every frame matched; else what differs, in
// words.
std::string PlayAgainst(Replay& replay, const std::vector<Frame>& expected) {
  std::string fault;
  std::size_t played = 0;
  Play(replay, false, [&](std::size_t frame, const Frame& f) {
    played = frame;
    if (frame > expected.size()) {
      fault = "the game is still on at frame " + std::to_string(frame) + ", after the replay's last frame";
    } else if (f != expected[frame - 1]) {
      fault = "frame " + std::to_string(frame) + " differs from the replay:" + Differences(expected[frame - 1], f);
    }
    return fault.empty();
  });
  if (fault.empty() && played < expected.size()) {
    fault = "the game was dismissed after frame " + std::to_string(played) + "; the replay's ran to frame " +
            std::to_string(expected.size());
  }
  return fault;
}

void CheckGolden(const std::string& name, std::uint32_t seed, GameMode mode) {
  const std::string frames_path = GoldenPath(name + ".frames");
  const char* record = std::getenv("ROKUMASU_GOLDEN_RECORD");
  if (record != nullptr && std::string(record) == "1") {
    Replay replay{seed, mode, {}};
    std::vector<Frame> frames;
    Play(replay, true, [&frames](std::size_t, const Frame& f) {
      frames.push_back(f);
      return true;
    });
    WriteReplay(name, replay);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      lines.push_back(ChangeLine(static_cast<int>(i + 1), i == 0 ? Frame{} : frames[i - 1], frames[i]));
    }
    WriteLines(frames_path, lines);
    GTEST_SKIP() << "recorded " << frames.size() << " frames into " << frames_path;
  }
  Replay replay = ReadReplay(name);
  ASSERT_EQ(replay.seed, seed) << "missing or damaged " << GoldenPath(name + ".replay");
  ASSERT_FALSE(replay.presses.empty());
  const std::vector<std::string> lines = ReadLines(frames_path);
  const std::vector<Frame> expected = FramesFromChanges(lines);
  ASSERT_EQ(expected.size(), lines.size()) << "line " << expected.size() + 1 << " of " << frames_path << " is damaged";
  const std::string fault = PlayAgainst(replay, expected);
  EXPECT_TRUE(fault.empty()) << name << ": " << fault;
}

TEST(GoldenReplay, EndlessGame) { CheckGolden("endless", 20261220, GameMode::Endless); }
TEST(GoldenReplay, PuzzleGame) { CheckGolden("puzzle", 1220, GameMode::Puzzle); }
}  // namespace
