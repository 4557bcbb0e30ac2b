/*
 * Holds the puzzle rules as stateless functions. These cover drag geometry in square units, the
 * kinds of resolved stones, the end-of-touch test, the clock, the choice of the next stone to hide
 * and the next level's name.
 */
#include "game/puzzle_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float kMaxReach = 1.4f;   // squares a held stone may be pulled from its centre
constexpr float kStepReach = 0.75f; // squares past which it steps
constexpr float kLeanReach = 0.5f;  // squares it leans towards a taken square

}  // namespace

DragTarget dragTarget(float x, float y, int heldColumn, int heldRow, bool canMoveH, bool canMoveV) {
  // The finger is held to the board first, so a target never lies past its edges.
  x = std::clamp(x, 0.0f, static_cast<float>(kPuzzleColumns));
  y = std::clamp(y, 0.0f, static_cast<float>(kPuzzleRows));
  const float cx = heldColumn + 0.5f;
  const float cy = heldRow + 0.5f;
  // A locked axis is pinned to the centre, so the other axis wins the comparison below.
  if (!canMoveH) x = cx;
  if (!canMoveV) y = cy;
  // The larger offset picks the axis. With held (2, 3) and a finger at (4.2, 3.7), dx 1.7 beats dy
  // 0.2, so y becomes 3.5 and x is cut to 2.5 + 1.4 = 3.9.
  if (std::fabs(x - cx) <= std::fabs(y - cy)) {
    x = cx;
    if (std::fabs(y - cy) > kMaxReach) y = y >= cy ? cy + kMaxReach : cy - kMaxReach;
  } else {
    y = cy;
    if (std::fabs(x - cx) > kMaxReach) x = x >= cx ? cx + kMaxReach : cx - kMaxReach;
  }
  DragTarget target;
  target.x = x;
  target.y = y;
  if (std::fabs(x - cx) > kStepReach || std::fabs(y - cy) > kStepReach) {
    // The clamp to the board's edges keeps the square on the board except on its far edge.
    target.column = std::min(static_cast<int>(x), kPuzzleColumns - 1);
    target.row = std::min(static_cast<int>(y), kPuzzleRows - 1);
    // Past 0.75 the stone is normally over a neighbour, e.g. x 3.9 gives column 3. A stone in
    // column 7 pulled to the clamped edge 8 stays in column 7, and no step is asked.
    target.step = target.column != heldColumn || target.row != heldRow;
  }
  return target;
}

DragTarget leanTowards(const DragTarget& target, int heldColumn, int heldRow) {
  const float cx = heldColumn + 0.5f;
  const float cy = heldRow + 0.5f;
  DragTarget lean = target;
  // Both axes are limited, and step is cleared so that the stone never moves squares.
  lean.x = std::clamp(target.x, cx - kLeanReach, cx + kLeanReach);
  lean.y = std::clamp(target.y, cy - kLeanReach, cy + kLeanReach);
  lean.step = false;
  return lean;
}

int resolvedKind(int kind, int column, int row, const LevelData& level) {
  if (!isChangingKind(kind)) return kKindFixed;
  const int k = kind - kKindFirstChanging;
  // The square's parity picks the table: column 2, row 3 sums to 5, which is odd, so white is
  // used.
  const int next = (column + row) % 2 != 0 ? level.white[k] : level.black[k];
  // A table value outside 0 .. 15 gives kind 0.
  return next >= 0 && next < kStoneKinds ? next : 0;
}

bool fixedStoneOffWall(const LevelData& level, int column, int row) {
  return level.useWalls && !level.cells[column][row].wall;
}

PuzzleEnd endAtTouchEnd(bool won, bool lost, bool stonesLeft, int movesUsed, int maxMoves) {
  // Once the level is decided, None comes back, so the end is reported once.
  if (won || lost) return PuzzleEnd::None;
  if (!stonesLeft) return PuzzleEnd::Won;
  // Moves count only after the empty-board test, so a last move that clears the board wins.
  if (movesUsed >= maxMoves) return PuzzleEnd::Lost;
  return PuzzleEnd::None;
}

ClockTick tickClock(float timeLeft, float dt) {
  ClockTick tick;
  tick.timeLeft = timeLeft - dt;
  // Positive time shows its whole seconds, otherwise 0. Exactly 0 shows 0 without expiring,
  // because expiry needs a value below zero.
  tick.shownSeconds = tick.timeLeft > 0 ? static_cast<int>(tick.timeLeft) : 0;
  tick.expired = tick.timeLeft < 0;
  return tick;
}

int squareToHide(const bool candidate[kPuzzleColumns][kPuzzleRows], int drawnColumn, int drawnRow) {
  int c = drawnColumn, r = drawnRow;
  // The walk starts one past the drawn square. Its board-size count of steps ends on the drawn
  // square itself.
  for (int i = 0; i < kPuzzleColumns * kPuzzleRows; ++i) {
    if (++c >= kPuzzleColumns) {
      c = 0;
      // Passing the last column moves up a row, and passing the top row wraps to row 0.
      if (++r >= kPuzzleRows) r = 0;
    }
    if (candidate[c][r]) return c + r * kPuzzleColumns;
  }
  return -1;
}

int stonesToHide(int visibleStones, int numVisible) { return std::max(0, visibleStones - numVisible); }

std::string nextLevelName(const std::string& levelName) {
  // Reading begins after "level": "level7" gives 7, while a name of five characters or fewer, or
  // one without digits there, gives 0 and so "level1".
  long number = levelName.size() > 5 ? std::strtol(levelName.c_str() + 5, nullptr, 10) : 0;
  // The clamp keeps number + 1 from overflowing and keeps the text well inside the 32-byte buffer.
  number = std::clamp(number, -1000000L, 1000000L);
  char name[32];
  std::snprintf(name, sizeof name, "level%ld", number + 1);
  return name;
}
