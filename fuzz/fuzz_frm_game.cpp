// libFuzzer target: plays the game window from a stream of ticks, pointer
// moves, presses and board draws decoded from the input bytes, on headless
// surfaces, and stops at the first unsound board.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "support/board_invariants.h"
#include "support/scene.h"

namespace {

// Enough frames for a game to run out of time and be dismissed, few enough
// to keep an input quick.
constexpr int kMaxTicks = 3000;

// Aborts, which libFuzzer reports as a crash with the input that led here.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "unsound board: %s\n", what);
  std::abort();
}


// The input bytes, read front to back; past the end every byte is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Whole16() {
    const auto lo = Byte(), hi = Byte();
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8)));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Offsets from a whole 16-bit coordinate that no desktop hands over.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kOdd[] = {0.5f, -0.5f, 0.25f, 0.999f, -0.001f, 1e9f, -1e9f, kInf, -kInf,
                          std::numeric_limits<float>::quiet_NaN()};
constexpr std::size_t kOddCount = sizeof kOdd / sizeof kOdd[0];

class Player {
 public:
  void Play(Bytes& in) {
    while (in.More() && !frm_.Closed() && ticks_ < kMaxTicks) Event(in);
  }

 private:
  // One event: the low three bits of its first byte say which, the high five
  // bits are its argument.
  void Event(Bytes& in) {
    const std::uint8_t op = in.Byte();
    const int arg = op >> 3;
    switch (op & 7) {
      case 0: Ticks(arg + 1); break;
      case 1: frm_.MouseMove(0, 0, in.Whole16(), in.Whole16()); break;
      case 2: Press(arg % 3 + 1, in.Whole16(), in.Whole16()); break;
      case 3: PressCell(in.Byte() % (kBoardCells * kBoardCells), arg); break;
      case 4: PointAt(InMenuBand(arg % 3)); break;  // onto a menu item
      case 5: OddCoordinates(in, arg); break;
      case 6: random_.Append({static_cast<float>(in.Byte()) / 256.0f}); break;  // the board's next draw
      default: Ticks(32 * (arg + 1)); break;
    }
  }

  void PointAt(Spot p) { frm_.MouseMove(0, 0, static_cast<float>(p.x), static_cast<float>(p.y)); }

  void Ticks(int n) {
    for (int i = 0; i < n && ticks_ < kMaxTicks; ++i) {
      frm_.Timer();
      ++ticks_;
      if (frm_.InGame == WindowState::Game) CheckBoard();
    }
  }

  void Press(int button, float x, float y) {
    const bool was_in_game = frm_.InGame == WindowState::Game;
    frm_.MouseDown(button, 0, x, y);
    if (!was_in_game && frm_.InGame == WindowState::Game) last_score_ = 0;  // a new game
  }

  // A press inside cell `cell`, `arg` pixels right of and below its corner
  // (doubled, so that the whole cell can be reached).
  void PressCell(int cell, int arg) {
    const int c = cell % kBoardCells, r = cell / kBoardCells;
    Press(1, static_cast<float>(kBoardLeft + kPanelSize * c + 2 * arg),
          static_cast<float>(kBoardTop + kPanelSize * r + 2 * arg));
  }

  void OddCoordinates(Bytes& in, int arg) {
    const float x = in.Whole16() + kOdd[static_cast<std::size_t>(arg) % kOddCount];
    const float y = in.Whole16() + kOdd[in.Byte() % kOddCount];
    if (arg & 16) {
      Press(1, x, y);
    } else {
      frm_.MouseMove(0, 0, x, y);
    }
  }

  void CheckBoard() {
    const std::string fault = BoardFault(board_);
    Require(fault.empty(), fault.c_str());
    Require(board_.Score() >= last_score_, "the score fell within a game");
    last_score_ = board_.Score();
  }

  Scene scene_;
  ScriptedRandom& random_ = scene_.random;  // plays back the draws the input gives, then a fixed engine
  FrmGame& frm_ = scene_.frm;
  BoardAccess& board_ = scene_.board;
  int ticks_ = 0;
  std::int32_t last_score_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Player player;
  player.Play(in);
  return 0;
}
