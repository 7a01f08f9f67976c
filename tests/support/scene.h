// A whole game on in-memory surfaces with a scripted random source: the
// window, its board, and helpers to lay out boards and run frames.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/text.h"
#include "support/board_access.h"
#include "support/game_font.h"
#include "support/headless_host.h"
#include "support/layout.h"
#include "support/scripted_random.h"
#include "window/frm_game.h"

// How a scene's window is set up.
struct SceneSetup {
  // The board draws from an engine seeded with this, as the program does when
  // given a seed; without one, from the scene's script (see ScriptedRandom).
  std::optional<std::uint32_t> seed = std::nullopt;
  int twips_per_pixel = 15;  // the desktop's screen: 15 is 96 dpi
};

class Scene {
 public:
  // The window after its start-up, on the title screen.
  explicit Scene(SceneSetup setup = {});
  // The same on a desktop of the caller's, which outlives the scene.
  explicit Scene(HeadlessHost& desktop, SceneSetup setup = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

 private:
  HeadlessHost own_host_;

 public:
  HeadlessHost& host;
  ScriptedRandom random;
  FrmGame frm;
  BoardAccess board;

  // Starts a game in `mode` as a press on the title menu would.
  void StartGame(GameMode mode);
  // Runs one frame tick of the window (in a game, Update, Paint, CheckGame),
  // then presents what it changed, as the desktop does once it has returned.
  void Tick();
  void Ticks(int n);
  // Starts a game and runs its opening to the first Waiting frame; false if
  // it never gets there.
  [[nodiscard]] bool StartAndOpen(GameMode mode);
  // Runs ticks until the board is in `state`, `most_frames` of them at most;
  // what went wrong for the failure message, empty when it got there.
  [[nodiscard]] std::string TickUntil(BoardState state, int most_frames);
  // Ends the game in play as its time runs out: runs the last unit of time
  // out, waits out the game-over wipe and dismisses the game with a press at
  // `dismiss_at` (the middle of cell (0, 0) when not given), as a player
  // does, then ticks once. What went wrong for the failure message, empty
  // when the window is back on the title (its first title frame still to
  // come).
  [[nodiscard]] std::string EndByTime(std::optional<Spot> dismiss_at = std::nullopt);
  // Lays out the board from six rows of six characters: '.' empty, '1'-'5'
  // a white panel, 'a'-'e' a black panel of strength 1-5. Every panel
  // rests, and the targets are marked afresh around (cur_col, cur_row).
  void Layout(const std::array<std::string, 6>& rows, int cur_col, int cur_row);
  // The layout in the same characters, read back.
  std::array<std::string, 6> Read();
  // A press on the middle of cell (c, r).
  void ClickCell(int c, int r);
  // A press on the middle of the title menu's item `item`.
  void PressMenuItem(int item);
  int CountPanels(PanelState state);
  // For a scene that draws over the picture behind the window's back: the
  // game's next frame draws every part it keeps track of again.
  void ForgetWhatIsShown();
  // The board's Paint alone, on the window's picture.
  void Paint();
};

// Runs `frame` until the board is in one of `states`, `most_frames` times at
// most, looking before each. Returns what went wrong for the failure
// message, empty when the board got there: a slip in the rules fails where
// it shows ("the board is still in Vanishing (3) after 20 frames, not in
// Waiting (1)") instead of running on.
[[nodiscard]] std::string RunFramesUntil(BoardAccess& board, std::initializer_list<BoardState> states, int most_frames,
                                         const std::function<void()>& frame);
