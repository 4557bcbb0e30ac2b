/*
 * Flood-fills the group of a stone over a visited grid framed by a border ring. groupSizeAt stores
 * the board and mode, and countConnected resets the grid. It then starts findConnected at shifted
 * coordinates and counts the marked inner squares. findConnected and followMarks call each other:
 * a marked stone goes only through its marks to neighbours that accept the link back. In the
 * default mode, visited keeps separate horizontal and vertical entry bits per square; in the
 * alternative mode, it keeps 1.
 */
#include "game/puzzle_board.h"

namespace {

// Separate bits let the default search cross one square once horizontally and once vertically.
constexpr int32_t kEnteredH = 0x8000;
constexpr int32_t kEnteredV = 0x4000;

}  // namespace

int ConnectionSearch::groupSizeAt(const PuzzleBoard& board, int column, int row, bool alternative) {
  if (!isOnBoard(column, row)) return 0;
  const int kind = board.at(column, row).kind;
  if (!isStoneKind(kind)) return 0;
  board_ = &board;
  alternative_ = alternative;
  return countConnected(column, row);
}

int ConnectionSearch::countConnected(int column, int row) {
  for (int c = 0; c < kPuzzleColumns + 2; ++c)
    for (int r = 0; r < kPuzzleRows + 2; ++r) {
      const bool border = c == 0 || r == 0 || c == kPuzzleColumns + 1 || r == kPuzzleRows + 1;
      visited[c][r] = border ? -1 : 0;
    }
  // The start is entered both ways, so an unmarked start stone passes links along both axes.
  findConnected(column + 1, row + 1, true, true, board_->at(column, row).kind);
  int count = 0;
  // Any non-zero square was reached, whether by mode 1 or by an entry bit; the border ring is
  // never visited.
  for (int c = 1; c <= kPuzzleColumns; ++c)
    for (int r = 1; r <= kPuzzleRows; ++r) count += visited[c][r] != 0;
  return count;
}

void ConnectionSearch::followMarks(int c1, int r1, int mask) {
  // Converts back from the bordered grid to board coordinates.
  const int column = c1 - 1, row = r1 - 1;
  const PuzzleBoard& board = *board_;
  const int kind = board.at(column, row).kind;
  auto linksTo = [&](int c, int r, int facing) {
    return board.at(c, r).kind != kKindEmpty && connectsTo(board.at(c, r).connections, facing);
  };
  // The Up mark links to row + 1, which must accept a link through its Down side; the row test
  // keeps the neighbour on the board.
  if ((mask & kConnectUp) && row < kPuzzleRows - 1 && linksTo(column, row + 1, kConnectDown))
    findConnected(c1, r1 + 1, false, true, kind);
  if ((mask & kConnectDown) && row > 0 && linksTo(column, row - 1, kConnectUp))
    findConnected(c1, r1 - 1, false, true, kind);
  if ((mask & kConnectLeft) && column > 0 && linksTo(column - 1, row, kConnectRight))
    findConnected(c1 - 1, r1, true, false, kind);
  if ((mask & kConnectRight) && column < kPuzzleColumns - 1 && linksTo(column + 1, row, kConnectLeft))
    findConnected(c1 + 1, r1, true, false, kind);
}

void ConnectionSearch::findConnected(int c1, int r1, bool enteredH, bool enteredV, int kind) {
  if (c1 < 1 || r1 < 1 || c1 > kPuzzleColumns || r1 > kPuzzleRows) return;
  const StoneView& stone = board_->at(c1 - 1, r1 - 1);
  // Only stones of the start's kind join. Since groupSizeAt refuses empty and fixed starts, fixed
  // stones never join.
  if (stone.kind == kKindEmpty || stone.kind != kind) return;

  if (alternative_) {
    if (visited[c1][r1] != 0) return;
    visited[c1][r1] = 1;
    // With no marks, all four sides link (15 sets every connection bit).
    followMarks(c1, r1, stone.connections != 0 ? stone.connections : 15);
    return;
  }

  const int32_t mark = (enteredH ? kEnteredH : 0) | (enteredV ? kEnteredV : 0);
  // A square already entered this way stops the walk; this bounds the recursion.
  if (visited[c1][r1] & mark) return;
  visited[c1][r1] |= mark;
  // A marked stone follows its own marks whatever side it was entered from.
  if (stone.connections != 0) {
    followMarks(c1, r1, stone.connections);
    return;
  }
  // An unmarked stone passes the link straight on, whatever its neighbours' marks.
  if (enteredV) {
    // Entered vertically, the link goes on up and down only: a stone entered from below does not
    // reach its left or right neighbours.
    findConnected(c1, r1 - 1, false, true, kind);
    findConnected(c1, r1 + 1, false, true, kind);
  }
  if (enteredH) {
    findConnected(c1 - 1, r1, true, false, kind);
    findConnected(c1 + 1, r1, true, false, kind);
  }
}

bool hasStonesLeft(const PuzzleBoard& board) {
  for (int c = 0; c < kPuzzleColumns; ++c)
    for (int r = 0; r < kPuzzleRows; ++r)
      if (isStoneKind(board.at(c, r).kind)) return true;
  return false;
}
