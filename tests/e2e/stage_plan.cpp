// Works out a stage-clearing plan by replaying the game headless.
#include "stage_plan.h"

#include <limits>

#include "support/scene.h"

namespace {
// The search is greedy with a short look-ahead, and every position it weighs is a fresh game
// played again from the seed, so nothing has to be undone. Badness gives a board a score, Explore
// finds the lowest score a line of presses can reach, and PlanFirstStageClear appends the press
// that led there and starts over from the longer plan. This works only as long as one seed and the
// same presses give the same board every time.
constexpr int kMaxFramesPerPress = 2000;
// A press on the menu item of `mode`, which has the mode's number.
void ChooseOnTitle(FrmGame& frm, GameMode mode) {
  // The pointer moves and a frame runs before the button goes down; the press is left for the
  // frames that RunUntilWaiting runs next.
  const Spot item = InMenuBand(static_cast<int>(mode));
  frm.MouseMove(0, 0, static_cast<float>(item.x), static_cast<float>(item.y));
  frm.Timer();
  frm.MouseDown(1, 0, static_cast<float>(item.x), static_cast<float>(item.y));
}

// Stops early at a stuck or ended game, so the result may have taken fewer presses than were
// given.
std::unique_ptr<ReplayedGame> Replay(std::uint32_t seed, const std::vector<Cell>& presses) {
  auto game = std::make_unique<ReplayedGame>(seed);
  for (const Cell& c : presses) {
    if (game->Over() || !game->Stuck().empty()) break;
    game->Press(c);
  }
  return game;
}

// Lower is better: a cleared stage beats everything, an ended game loses to
// everything; otherwise fewer and weaker black panels, then room to play.
long long Badness(ReplayedGame& game) {
  // The level is looked at before the end of the game, so a press that does both counts as a
  // clear.
  BoardAccess& b = game.Board();
  if (b.Level() >= 2) return std::numeric_limits<long long>::min();
  if (game.Over()) return std::numeric_limits<long long>::max();
  long long blacks = 0, strength = 0, empty = 0;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      const CPanel& p = b.Panel(c, r);
      if (p.GetColor() == PanelColor::Black) {
        ++blacks;
        strength += p.GetNumber();
      }
      empty += p.GetNumber() == 0;
    }
  }
  // Two black panels of number 5, 10 empty cells and 3 targets give 20000 + 1000 - 10 - 3 = 20987.
  return blacks * 10000 + strength * 100 - empty - static_cast<long long>(game.Targets().size());
}

// The best badness reachable from `presses` within `depth` more presses.
long long Explore(std::uint32_t seed, std::vector<Cell>& presses, int depth) {
  auto game = Replay(seed, presses);
  const long long here = Badness(*game);
  if (depth == 0 || game->Over() || !game->Stuck().empty() || game->Board().Level() >= 2) return here;
  // Only the ends of the lines count, not `here`. With no target left this stays at the maximum,
  // the same as an ended game.
  long long best = std::numeric_limits<long long>::max();
  for (const Cell& t : game->Targets()) {
    presses.push_back(t);
    best = std::min(best, Explore(seed, presses, depth - 1));
    presses.pop_back();
  }
  return best;
}
}  // namespace

ReplayedGame::ReplayedGame(std::uint32_t seed, GameMode mode) : scene_({.seed = seed}) {
  ChooseOnTitle(frm_, mode);
  RunUntilWaiting();
}

void ReplayedGame::RunUntilWaiting() {
  // One frame runs unconditionally, so that a state left from before the input is not taken for
  // its outcome.
  frm_.Timer();
  stuck_ =
      RunFramesUntil(board_, {BoardState::Waiting, BoardState::Over}, kMaxFramesPerPress, [this] { frm_.Timer(); });
}

void ReplayedGame::Press(Cell cell) {
  if (!stuck_.empty()) return;
  frm_.MouseDown(1, 0, static_cast<float>(kBoardLeft + kPanelSize * cell.col + kPanelSize / 2),
                 static_cast<float>(kBoardTop + kPanelSize * cell.row + kPanelSize / 2));
  frm_.Timer();  // the press is placed in this frame
  RunUntilWaiting();
}

std::vector<Cell> ReplayedGame::CellsWhere(bool (*holds)(const CPanel&)) {
  std::vector<Cell> cells;
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      if (holds(board_.Panel(c, r))) cells.push_back({c, r});
    }
  }
  return cells;
}

std::vector<Cell> ReplayedGame::Targets() {
  return CellsWhere([](const CPanel& p) { return p.GetState() == PanelState::Target; });
}

std::vector<Cell> ReplayedGame::BlackPanels() {
  return CellsWhere([](const CPanel& p) { return p.GetColor() == PanelColor::Black; });
}

std::optional<std::vector<Cell>> PlanFirstStageClear(std::uint32_t seed, int max_presses, std::string& stuck) {
  std::vector<Cell> plan;
  while (static_cast<int>(plan.size()) < max_presses) {
    auto game = Replay(seed, plan);
    stuck = game->Stuck();
    if (!stuck.empty()) return std::nullopt;
    if (game->Board().Level() >= 2) return plan;
    if (game->Over()) return std::nullopt;
    Cell best_press{-1, -1};
    long long best = std::numeric_limits<long long>::max();
    for (const Cell& t : game->Targets()) {
      plan.push_back(t);
      // With 5 targets at each step, one turn of the outer loop replays 1 + 5 * (1 + 5) = 31
      // games.
      const long long badness = Explore(seed, plan, 1);
      plan.pop_back();
      // Strictly less: of equal presses the first in column order stays, and one that can only end
      // the game is never chosen.
      if (badness < best) {
        best = badness;
        best_press = t;
      }
    }
    if (best_press.col < 0) return std::nullopt;
    plan.push_back(best_press);
  }
  return std::nullopt;
}
