#pragma once
// The stones of a puzzle board as plain values, and the connection search that every puzzle rule uses.

#include <cstdint>

#include "game/board_grid.h"
#include "game/puzzle_level.h"

// What the connection search needs to know of a square: its kind (kKindEmpty when no stone) and its marks.
struct StoneView {
  int kind = kKindEmpty;
  int connections = 0;

  bool operator==(const StoneView&) const = default;
};

// An empty square is the value-initialised StoneView.
using PuzzleBoard = board::Grid<StoneView, kPuzzleColumns, kPuzzleRows>;

// True when a stone with these marks accepts a link through `bit` (an unmarked stone accepts every side).
inline bool connectsTo(int connections, int bit) { return connections == 0 || (connections & bit) != 0; }

// The group search over a board. visited is addressed [column + 1][row + 1]; the outer ring is a border.
class ConnectionSearch {
 public:
  // Size of the group of the stone at (column, row): 0 for an empty square or a fixed stone. alternative
  // selects the variant in which every stone links through its marks (unmarked: all sides); otherwise an
  // unmarked stone passes the link straight on in the direction it was entered.
  int groupSizeAt(const PuzzleBoard& board, int column, int row, bool alternative);

  // After a positive groupSizeAt: whether (column, row) belongs to that group.
  bool inGroup(int column, int row) const { return visited[column + 1][row + 1] != 0; }

  int32_t visited[kPuzzleColumns + 2][kPuzzleRows + 2] = {};

 private:
  int countConnected(int column, int row);
  void findConnected(int c1, int r1, bool enteredH, bool enteredV, int kind);
  void followMarks(int c1, int r1, int mask);

  const PuzzleBoard* board_ = nullptr;
  bool alternative_ = true;
};

// True when any square holds a stone that is neither empty nor fixed.
bool hasStonesLeft(const PuzzleBoard& board);
