#pragma once
// The puzzle levels' play rules as plain functions; LevelTwisted turns their results into sprite changes.

#include "game/puzzle_board.h"
#include "game/puzzle_level.h"

#include <string>

// Where a dragged stone goes for a finger at (x, y), both in squares (a square is 1 x 1, the board's corner at
// 0, 0): the stone moves along one axis only (a tie counts as vertical), at most 1.4 squares from the centre of
// its square, and asks for a step once it is more than 0.75 squares off that centre.
struct DragTarget {
  float x = 0;
  float y = 0;
  bool step = false;  // (column, row) is the neighbour square the stone steps to
  int column = 0;
  int row = 0;
};
DragTarget dragTarget(float x, float y, int heldColumn, int heldRow, bool canMoveH, bool canMoveV);

// A stone that may not step onto a taken square only leans towards it: at most half a square off its centre.
DragTarget leanTowards(const DragTarget& target, int heldColumn, int heldRow);

// The kind a stone of a resolved group turns into: changing stones take the colour table's kind for their
// square (black on an even column + row, white on an odd one; kKindEmpty removes the stone), the others become
// fixed.
int resolvedKind(int kind, int column, int row, const LevelData& level);

// True when a fixed stone standing on (column, row) loses the level: walls are in use and the square is no
// wall mark.
bool fixedStoneOffWall(const LevelData& level, int column, int row);

enum class PuzzleEnd { None, Won, Lost };

// The tests made when the finger is lifted: no stone left wins, moves used up loses (in that order), and
// nothing changes once the level is decided.
PuzzleEnd endAtTouchEnd(bool won, bool lost, bool stonesLeft, int movesUsed, int maxMoves);

// One frame of the level clock. shownSeconds is what the time label shows; expired when time ran out.
struct ClockTick {
  float timeLeft = 0;
  int shownSeconds = 0;
  bool expired = false;
};
ClockTick tickClock(float timeLeft, float dt);

// The square whose stone is hidden next: from the drawn square, walk the board in row order (wrapping) and take
// the first square whose entry in `candidate` is set, the drawn square itself last. -1 when there is none, else
// column + row * kPuzzleColumns.
int squareToHide(const bool candidate[kPuzzleColumns][kPuzzleRows], int drawnColumn, int drawnRow);

// How many stones updateVisibleStones hides: those above numVisible.
int stonesToHide(int visibleStones, int numVisible);

// "level" followed by the number after levelName's first five characters, plus one ("level7" -> "level8").
std::string nextLevelName(const std::string& levelName);
