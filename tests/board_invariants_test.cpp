// The board invariants the soak and the fuzz target rely on: a sound board
// passes, and each kind of broken board is named for what is wrong with it.
#include "support/board_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/scene.h"

namespace {

// Every case spoils one thing on a newly opened board, so the text BoardFault returns can be
// pinned to that one change.
TEST(BoardInvariants, PassASoundBoardAndNameEachFault) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> spoil;
    const char* fault;  // the start of what BoardFault says; empty: sound
  } cases[] = {
      {"the opened board", [](Scene&) {}, ""},
      {"a target on a filled cell",
       [](Scene& s) {
         // Cell (1, 1) touches the opening cursor at (2, 2), so a target mark belongs there and
         // only the 3 makes it wrong.
         s.board.Panel(1, 1).Place(PanelColor::White, 3);
         s.board.Panel(1, 1).ChangeState(PanelState::Target);
       },
       "a target on a filled cell at cell 1,1"},
      {"a target away from the cursor", [](Scene& s) { s.board.Panel(5, 5).ChangeState(PanelState::Target); },
       "a target away from the cursor at cell 5,5"},
      {"an empty black cell", [](Scene& s) { s.board.Panel(5, 0).Place(PanelColor::Black, 0); },
       "an empty cell that is not white at cell 5,0"},
      {"negative time", [](Scene& s) { s.board.Time() = -1; }, "negative time"},
      {"an unknown state", [](Scene& s) { s.board.State() = static_cast<BoardState>(5); },
       "an unknown board state 5"},
      {"an empty cell round the cursor unmarked", [](Scene& s) { s.board.Panel(1, 1).ChangeState(PanelState::Still); },
       "a waiting board with an empty cell around the cursor that is no target"},
      {"nowhere to place",
       [](Scene& s) { s.Layout({"12....", "34....", "......", "......", "......", "......"}, 0, 0); },
       "a waiting board with nowhere to place"},
      {"no target while not waiting, which is sound",
       [](Scene& s) {
         s.board.Panel(1, 1).ChangeState(PanelState::Still);
         // The same unmarked cell is a fault while the board is waiting; leaving that state is
         // what makes it sound.
         s.board.State() = BoardState::Placing;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so no damage carries over to the next.
    Scene s;
    ASSERT_TRUE(s.StartAndOpen(GameMode::Endless));
    c.spoil(s);
    const std::string fault = BoardFault(s.board);
    // An empty prefix would match any fault, so sound boards need an exact comparison.
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(fault, "");
    } else {
      // Searching back from position 0 can match only at the start, which leaves the rest of the
      // message free.
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
  }
}

}  // namespace
