// Playing in the real window: the openings of both modes and placing numbers
// with the mouse.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "game_session.h"

namespace {

// The helpers here read the previews and work out how the marks move; the tests start a mode in
// the real window and poll it until one capture matches a board built in advance. In the placement
// test that board is carried from press to press, and the number due next is read from the picture
// the previous wait ended on.
bool IsWhiteFace(const Surface& shot, Point corner) { return ReadPanel(shot, corner).kind == CellKind::WhiteFace; }

::testing::AssertionResult ShowsThreeWhitePreviews(const Surface& shot) {
  for (std::size_t i = 0; i < kPreviewCorners.size(); ++i) {
    if (!IsWhiteFace(shot, kPreviewCorners[i]))
      return ::testing::AssertionFailure()
             << "preview " << i << " shows " << Describe(ReadPanel(shot, kPreviewCorners[i]));
  }
  return ::testing::AssertionSuccess();
}

// After a placement at (col, row): the placed panels as they are, the empty
// cells of the 3 x 3 block around (col, row) marked, every other cell empty.
void MoveTargetsTo(BoardLooks& board, int col, int row) {
  for (int c = 0; c < kBoardCells; ++c) {
    for (int r = 0; r < kBoardCells; ++r) {
      CellLook& cell = board[c][r];
      // Faces are left alone, while old marks are judged afresh, so a target outside the new block
      // turns empty again. With a panel on (2, 2) and a placement at (1, 1), columns and rows 0 to
      // 2 are marked except (2, 2), and the targets in column or row 3 are cleared.
      if (cell.kind != CellKind::Empty && cell.kind != CellKind::Target) continue;
      const bool around = std::abs(c - col) <= 1 && std::abs(r - row) <= 1;
      cell = around ? kTargetCell : kEmptyCell;
    }
  }
}

TEST_F(GameWindowTest, EndlessOpeningMarksTheNineMiddleCellsAmongEmptyOnes) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  const BoardLooks opened = OpenedBoard();
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
    const ::testing::AssertionResult board = BoardShows(shot, opened);
    // The previews are read only once the board matches, so a failure names the board first.
    return board ? ShowsThreeWhitePreviews(shot) : board;
  }));
}

TEST_F(GameWindowTest, APressOfAnyButtonOnATargetPlacesTheNumberShownAndMovesTheQueueOn) {
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  BoardLooks expected = OpenedBoard();
  // The first round of the loop takes its queue from the picture this wait ends on, so the opening
  // must be on the screen by then.
  ASSERT_TRUE(game.WaitUntilShown([&](const Surface& shot) { return BoardShows(shot, expected); }));
  // Each cell lies diagonally next to the one before: a target, and never
  // beside an equal number, so nothing merges.
  const struct {
    const char* button;
    int x_button;
    int col, row;
  } presses[] = {{"left", 1, 2, 2}, {"right", 3, 1, 1}, {"middle", 2, 0, 0}};
  for (const auto& press : presses) {
    SCOPED_TRACE(::testing::Message() << press.button << " press on " << press.col << "," << press.row);
    const Surface before = game.Picture();
    ASSERT_TRUE(ShowsThreeWhitePreviews(before));
    std::array<Surface, 3> queue;
    for (std::size_t i = 0; i < queue.size(); ++i) queue[i] = PanelPicture(before, kPreviewCorners[i]);
    ASSERT_TRUE(game.PressAt(CellMiddle(press.col, press.row), press.x_button));

    MoveTargetsTo(expected, press.col, press.row);
    // MoveTargetsTo has marked the pressed cell as well, since it lies in its own block; the first
    // preview from before the press replaces that mark.
    expected[press.col][press.row] = ReadPanel(before, kPreviewCorners[0]);
    EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
      if (::testing::AssertionResult board = BoardShows(shot, expected); !board) return board;
      if (!ShowsPanel(shot, CellCorner(press.col, press.row), queue[0]))
        return ::testing::AssertionFailure() << "the placed panel is not the one that was to be placed";
      // Old previews 1 and 2 must now stand at 0 and 1. The panel that comes in last cannot be
      // foreseen, so it is only required to be a white face.
      if (!ShowsPanel(shot, kPreviewCorners[0], queue[1]) || !ShowsPanel(shot, kPreviewCorners[1], queue[2]))
        return ::testing::AssertionFailure() << "the panels to come have not moved on by one";
      return ShowsThreeWhitePreviews(shot);
    }));
  }
}

TEST_F(GameWindowTest, PuzzleOpeningScattersTwoBlackFivesOutsideTheNineTargets) {
  ASSERT_TRUE(game.StartGame(GameMode::Puzzle, 3));  // a right press on the title acts like a left one
  constexpr CellLook kBlackFive{CellKind::BlackFace, 5};
  EXPECT_TRUE(game.WaitUntilShown([&](const Surface& shot) {
    const BoardLooks seen = ReadBoard(shot);
    BoardLooks expected = OpenedBoard();
    int black_fives = 0;
    for (int c = 0; c < kBoardCells; ++c) {
      for (int r = 0; r < kBoardCells; ++r) {
        // A black five is accepted only where the opening has an empty cell; one on a target stays
        // a mismatch and fails BoardShows. The expected board is rebuilt for each capture, so
        // nothing found in an earlier picture lingers.
        if (expected[c][r] != kEmptyCell || seen[c][r] != kBlackFive) continue;
        expected[c][r] = kBlackFive;
        ++black_fives;
      }
    }
    if (::testing::AssertionResult board = BoardShows(shot, expected); !board) return board;
    if (black_fives != 2) return ::testing::AssertionFailure() << black_fives << " black fives";
    return ShowsThreeWhitePreviews(shot);
  }));
}

}  // namespace
