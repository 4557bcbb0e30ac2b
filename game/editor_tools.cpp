/*
 * Level editor edits on a LevelData whose cells are indexed [column][row], each reporting whether
 * anything changed. Wall painting runs in two steps: wallPaintAtTouchStart picks the mark when a
 * touch starts, then paintWall sets it on each square the drag reaches.
 */
#include "game/editor_tools.h"

#include <algorithm>

#include "app/ini_store.h"

void editorSquare(float x, float y, int& column, int& row) {
  x = std::clamp(x, 0.0f, static_cast<float>(kPuzzleColumns));
  y = std::clamp(y, 0.0f, static_cast<float>(kPuzzleRows));
  // An x equal to the width survives the clamp, so min keeps it on the last column.
  column = std::min(static_cast<int>(x), kPuzzleColumns - 1);
  row = std::min(static_cast<int>(y), kPuzzleRows - 1);
}

bool paintKind(LevelData& level, int column, int row, int kind) {
  if (!isOnBoard(column, row) || kind < 0 || kind >= kStoneKinds) return false;
  LevelCell& cell = level.cells[column][row];
  if (cell.kind == kind) return false;
  cell.kind = static_cast<uint8_t>(kind);
  return true;
}

bool paintConnections(LevelData& level, int column, int row, int mask) {
  if (!isOnBoard(column, row) || mask < 0 || mask > 15) return false;
  LevelCell& cell = level.cells[column][row];
  if (cell.connections == mask) return false;
  cell.connections = static_cast<uint8_t>(mask);
  return true;
}

bool applyBlockTool(LevelCell& cell, int tool) {
  const LevelCell before = cell;
  switch (tool) {
    case 0: cell.canMoveH = false; cell.canMoveV = false; break;
    case 1: cell.canMoveH = false; cell.canMoveV = true; break;
    case 2: cell.canMoveH = true; cell.canMoveV = false; break;
    case 3: cell.canMoveH = true; cell.canMoveV = true; break;
    case 4:
      // A limit of 0 steps below 0 into unlimited, and an unlimited limit is left alone.
      if (cell.moveLimit >= 0) cell.moveLimit = static_cast<int8_t>(cell.moveLimit - 1);
      break;
    case 5: cell.moveLimit = kUnlimitedMoves; break;
    case 6:
      // Unlimited steps up to 0, and counting stops at kMaxMoveLimit.
      if (cell.moveLimit < kMaxMoveLimit) cell.moveLimit = static_cast<int8_t>(cell.moveLimit + 1);
      break;
    default: break;
  }
  return !(cell == before);
}

bool moveEditorStone(LevelData& level, int fromColumn, int fromRow, int toColumn, int toRow) {
  if (!isOnBoard(fromColumn, fromRow) || !isOnBoard(toColumn, toRow)) return false;
  if (fromColumn == toColumn && fromRow == toRow) return false;
  LevelCell& from = level.cells[fromColumn][fromRow];
  LevelCell& to = level.cells[toColumn][toRow];
  if (from.kind == kKindEmpty || to.kind != kKindEmpty) return false;
  const bool targetWall = to.wall;
  // The whole cell moves except the wall mark, which is put back for the target.
  to = from;
  to.wall = targetWall;
  // Only the kind is cleared at the source; its other fields stay.
  from.kind = kKindEmpty;
  return true;
}

bool wallPaintAtTouchStart(LevelData& level, int column, int row) {
  // Column and row must be on the board.
  LevelCell& cell = level.cells[column][row];
  // Without walls the touch paints marks: this square's default mark is cleared, so paintWall then
  // sees a change.
  if (!level.useWalls) {
    cell.wall = false;
    return true;
  }
  return !cell.wall;
}

bool paintWall(LevelData& level, int column, int row, bool mark) {
  if (!isOnBoard(column, row) || level.cells[column][row].wall == mark) return false;
  if (!level.useWalls && mark)
    for (auto& columnCells : level.cells)
      for (LevelCell& cell : columnCells) cell.wall = false;
  level.cells[column][row].wall = mark;
  // useWalls is recomputed over all squares, so clearing the last mark turns walls off.
  level.useWalls = false;
  for (const auto& columnCells : level.cells)
    for (const LevelCell& cell : columnCells) level.useWalls = level.useWalls || cell.wall;
  return true;
}

int tileSelectionAfterClick(int selection, int n) {
  if (n < -1 || n >= kStoneKinds) return selection;
  return n == selection ? -1 : n;
}

bool stepColourEntry(LevelData& level, const char* rest) {
  if (!rest || rest[0] < '1' || rest[0] > '0' + kChangingKinds || rest[1] != '_') return false;
  if (rest[2] != 'b' && rest[2] != 'w') return false;
  const int j = rest[0] - '1';
  const int64_t d = parseIniInt(rest + 3);
  int32_t& value = rest[2] == 'b' ? level.black[j] : level.white[j];
  // Adding 15 + 2d moves by +1 for d = 1 and by -1 for d = 0, mod 16, so 15 with d = 1 gives 0.
  // The second modulo folds the negative remainders that a negative d leaves.
  const int64_t stepped = (int64_t{value} + 15 + 2 * d) % 16;
  value = static_cast<int32_t>((stepped + 16) % 16);
  return true;
}

int optionNumber(const char* text) { return parseIniInt(text); }
