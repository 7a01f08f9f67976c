// Reads and sets up a board's fields for scenes of play under test.
#pragma once

#include "board/board.h"
#include "support/names.h"

// Hands out references straight into a live CBoard, so one call serves both to read a field and to
// set it, and forwards a few of the board's own steps. The board is held by reference and must
// outlive this object. A write through an accessor changes that one field and brings no other into
// line with it.
struct BoardAccess {
  explicit BoardAccess(CBoard& board) : b(board) {}
  CBoard& b;

  // Column first, then row: Panel(2, 0) is column 2, row 0.
  CPanel& Panel(int c, int r) { return b.Panels[c][r]; }
  std::int32_t& Score() { return b.Score; }
  std::int32_t& HiScore(GameMode md) { return b.HiScore[static_cast<std::size_t>(md)]; }
  std::int16_t& Chain() { return b.Chain; }
  std::int16_t& Time() { return b.Time; }
  std::int16_t& Level() { return b.Level; }
  GameMode& Mode() { return b.Mode; }
  BoardState& State() { return b.State; }
  std::int16_t& Remain() { return b.Remain; }
  std::int16_t& AddCount() { return b.AddCount; }
  std::int16_t& MergeCount() { return b.MergeCount; }
  std::int16_t& MergedTotal() { return b.MergedTotal; }
  std::int16_t& Current() { return b.Current; }
  std::int16_t& NextNum(int i) { return b.NextNum[static_cast<std::size_t>(i)]; }
  std::int16_t& CurCol() { return b.CurCol; }
  std::int16_t& CurRow() { return b.CurRow; }
  bool& Clicked() { return b.Clicked; }
  bool& Playing() { return b.Playing; }
  std::int16_t& ClickCol() { return b.ClickCol; }
  std::int16_t& ClickRow() { return b.ClickRow; }

  void Judge() { b.Judge(); }
  void PlaceBlocks() { b.PlaceBlocks(); }
  std::int16_t MarkTargets() { return b.MarkTargets(); }
  std::string ScoreString() const { return b.ScoreString(); }
};
