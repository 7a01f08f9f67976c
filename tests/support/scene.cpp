// A whole game on in-memory surfaces with a scripted random source.
#include "support/scene.h"

#include <algorithm>
#include <sstream>

#include "platform/frame_loop.h"

namespace {
// The frames of the game-over wipe after the one the game ended in: a
// vanishing panel's.
constexpr int kWipeFrames = 5;

// The desktop with the screen the scene asks for, before the window's Load
// reads it.
HeadlessHost& WithScreen(HeadlessHost& desktop, const SceneSetup& setup) {
  desktop.twips_x = desktop.twips_y = setup.twips_per_pixel;
  return desktop;
}
}  // namespace

// Only a reference to own_host_ is passed on here. Being declared before `host`, it is constructed
// by the time WithScreen writes to it.
Scene::Scene(SceneSetup setup) : Scene(own_host_, setup) {}

// Members are built in declaration order, so `frm` gets a host with its screen already set. The
// comma expression runs Load before `board` wraps the window's board.
Scene::Scene(HeadlessHost& desktop, SceneSetup setup)
    : host(WithScreen(desktop, setup)), frm(host, random, OpenedGameFont()), board((frm.Load(), frm.Board())) {
  // After Load, which would seed it from the clock, as the program does.
  if (setup.seed) random.Seed(*setup.seed);
}

void Scene::StartGame(GameMode mode) {
  frm.Board().Start(mode);
  frm.InGame = WindowState::Game;
}

void Scene::Tick() {
  frm.Timer();
  PresentChanges(host, frm.PicGame);
}

void Scene::Ticks(int n) {
  for (int i = 0; i < n; ++i) Tick();
}

// The state is checked before each tick, so no frame runs past the first Waiting one; 40 ticks is
// the limit.
bool Scene::StartAndOpen(GameMode mode) {
  StartGame(mode);
  for (int frame = 0; frame < 40 && board.State() != BoardState::Waiting; ++frame) Tick();
  return board.State() == BoardState::Waiting;
}

std::string Scene::TickUntil(BoardState state, int most_frames) {
  return RunFramesUntil(board, {state}, most_frames, [this] { Tick(); });
}

std::string Scene::EndByTime(std::optional<Spot> dismiss_at) {
  // One unit is left, so the single tick below must end the game.
  board.Time() = 1;
  Tick();
  if (board.State() != BoardState::Over) return "the game did not end as its time ran out";
  // The press has to wait for the wipe: Remain must have reached kWipeDone first.
  Ticks(kWipeFrames);
  if (board.Remain() != kWipeDone) return "the game-over wipe did not end in time";
  if (dismiss_at) {
    frm.MouseDown(1, 0, static_cast<float>(dismiss_at->x), static_cast<float>(dismiss_at->y));
  } else {
    ClickCell(0, 0);
  }
  Tick();
  if (frm.InGame != WindowState::Title) return "a press after the wipe did not dismiss the game";
  return "";
}

void Scene::Layout(const std::array<std::string, 6>& rows, int cur_col, int cur_row) {
  LayOut(board, rows, cur_col, cur_row);
}

std::array<std::string, 6> Scene::Read() {
  std::array<std::string, 6> rows;
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      const CPanel& panel = board.Panel(c, r);
      const int n = panel.GetNumber();
      // A black 3 reads as 'a' + 3 - 1 = 'c', a white 3 as '0' + 3 = '3'.
      rows[static_cast<std::size_t>(r)] += n == 0 ? '.' : static_cast<char>(panel.GetColor() == PanelColor::Black ? 'a' + n - 1 : '0' + n);
    }
  }
  return rows;
}

void Scene::ClickCell(int c, int r) {
  const Rect cell = CellArea(c, r);
  // Halfway between the edges: a cell from 16 to 80 is pressed at 48.
  frm.MouseDown(1, 0, static_cast<float>((cell.x0 + cell.x1) / 2), static_cast<float>((cell.y0 + cell.y1) / 2));
}

void Scene::PressMenuItem(int item) {
  const Spot at = InMenuBand(item);
  frm.MouseDown(1, 0, static_cast<float>(at.x), static_cast<float>(at.y));
}

int Scene::CountPanels(PanelState state) {
  int n = 0;
  for (int c = 0; c < 6; ++c) {
    // The comparison adds 1 or 0, and empty cells are counted by their state too.
    for (int r = 0; r < 6; ++r) n += board.Panel(c, r).GetState() == state;
  }
  return n;
}

std::string RunFramesUntil(BoardAccess& board, std::initializer_list<BoardState> states, int most_frames,
                           const std::function<void()>& frame) {
  const auto arrived = [&] { return std::find(states.begin(), states.end(), board.State()) != states.end(); };
  for (int run = 0; run < most_frames && !arrived(); ++run) frame();
  // Looking again after the loop lets an arrival on the last allowed frame count. With
  // `most_frames` 0 no frame runs, yet a board already there succeeds.
  if (arrived()) return {};
  std::ostringstream fault;
  fault << "the board is still in " << board.State() << " after " << most_frames << " frames, not in ";
  for (const BoardState* s = states.begin(); s != states.end(); ++s) fault << (s == states.begin() ? "" : " or ") << *s;
  return fault.str();
}

void Scene::ForgetWhatIsShown() { frm.Drawn().game_shown.reset(); }

// Unlike Tick, this presents nothing, so the host's screen keeps its old picture until a later
// present.
void Scene::Paint() { frm.Board().Paint(frm.Drawn()); }
