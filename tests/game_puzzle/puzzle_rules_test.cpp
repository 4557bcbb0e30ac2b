// Play rules over plain values: dragging, resolving, end tests, the clock and hidden stones.
#include <gtest/gtest.h>

#include <vector>

#include "game/puzzle_rules.h"

namespace {

// One finger position (x, y, in squares) for a stone at column and row, with the moves allowed
// along each axis, the position the stone should be held at and the square it should step to.
struct DragCase {
  const char* what;
  float x, y;
  int column, row;
  bool canH, canV;
  float expectX, expectY;
  bool step;
  int toColumn, toRow;
};
// Lets gtest name a failing case by its description instead of printing the struct's bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class Drag : public ::testing::TestWithParam<DragCase> {};

// Traced for a stone at (2,2), centre (2.5,2.5): a finger at (3.5,3.5) is as far across as up, so
// it counts as vertical, x is held at 2.5 and the offset of 1.0 passes three quarters, giving row
// 3. A finger at 6.0 is 3.5 off and is held at 2.5 + 1.4 = 3.9. A finger at 3.2 is 0.7 off and
// stays put without a step.
TEST_P(Drag, KeepsToOneAxisAndStepsPastThreeQuarters) {
  const DragCase& c = GetParam();
  const DragTarget t = dragTarget(c.x, c.y, c.column, c.row, c.canH, c.canV);
  EXPECT_FLOAT_EQ(t.x, c.expectX);
  EXPECT_FLOAT_EQ(t.y, c.expectY);
  EXPECT_EQ(t.step, c.step);
  // The target square is checked only when a step is expected, since the cases without one leave
  // it at 0.
  if (c.step) {
    EXPECT_EQ(t.column, c.toColumn);
    EXPECT_EQ(t.row, c.toRow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, Drag,
    ::testing::Values(DragCase{"diagonal counts as vertical", 3.5f, 3.5f, 2, 2, true, true, 2.5f, 3.5f, true, 2, 3},
                      DragCase{"far right is held at 1.4", 6.0f, 2.6f, 2, 2, true, true, 3.9f, 2.5f, true, 3, 2},
                      DragCase{"far down is held at 1.4", 2.4f, 0.9f, 2, 2, true, true, 2.5f, 1.1f, true, 2, 1},
                      DragCase{"within three quarters stays", 3.2f, 2.5f, 2, 2, true, true, 3.2f, 2.5f, false, 0, 0},
                      DragCase{"horizontal move refused", 4.5f, 2.5f, 2, 2, false, true, 2.5f, 2.5f, false, 0, 0},
                      DragCase{"vertical move refused", 2.5f, 4.0f, 2, 2, true, false, 2.5f, 2.5f, false, 0, 0},
                      DragCase{"left edge of the board", -3.0f, 0.5f, 0, 0, true, true, 0.0f, 0.5f, false, 0, 0},
                      DragCase{"top edge of the board", 0.5f, 20.0f, 0, 8, true, true, 0.5f, 9.0f, false, 0, 0}));

// The plain drag gives 3.9 with a step to column 3. Leaning towards the stone's own square caps it
// at the centre plus half a square, 2.5 + 0.5 = 3.0, and clears the step.
TEST(Drag, LeansAtMostHalfASquareTowardsATakenSquare) {
  const DragTarget t = leanTowards(dragTarget(3.9f, 2.5f, 2, 2, true, true), 2, 2);
  EXPECT_FLOAT_EQ(t.x, 3.0f);
  EXPECT_FLOAT_EQ(t.y, 2.5f);
  EXPECT_FALSE(t.step);
}

// Kind 10 is the changing stone, looked up in the level's black and white tables. Kinds 4 and 0
// come out as kKindFixed here.
TEST(Resolve, ChangingStonesFollowTheColourTableByShade) {
  LevelData level;
  level.black[0] = 3;
  level.white[0] = kKindEmpty;
  level.black[5] = 15;
  EXPECT_EQ(resolvedKind(10, 0, 0, level), 3);           // even: dark
  EXPECT_EQ(resolvedKind(10, 1, 0, level), kKindEmpty);  // odd: light, removed
  EXPECT_EQ(resolvedKind(10, 3, 5, level), 3);
  EXPECT_EQ(resolvedKind(15, 2, 2, level), 15);
  EXPECT_EQ(resolvedKind(4, 1, 0, level), kKindFixed);
  EXPECT_EQ(resolvedKind(0, 0, 0, level), kKindFixed);
}

// A square without a wall mark counts as off the wall only once useWalls is set. The wall mark at
// (2,3) keeps that square from counting.
TEST(Resolve, FixedStonesOffTheWallMarksLoseOnlyWithWalls) {
  LevelData level;
  level.cells[2][3].wall = true;
  EXPECT_FALSE(fixedStoneOffWall(level, 1, 1));
  level.useWalls = true;
  EXPECT_TRUE(fixedStoneOffWall(level, 1, 1));
  EXPECT_FALSE(fixedStoneOffWall(level, 2, 3));
}

struct EndCase {
  bool won, lost, stonesLeft;
  int movesUsed, maxMoves;
  PuzzleEnd expected;
};

// Traced order: a puzzle already won or lost gives None whatever the moves. Otherwise an empty
// board wins, even on the last allowed move. Stones left with movesUsed at or past maxMoves lose,
// 0/0 included. Anything else gives None.
TEST(TouchEnd, WinBeforeMovesBeforeNothing) {
  const std::vector<EndCase> cases = {
      {false, false, false, 3, 3, PuzzleEnd::Won},    // the last move cleared the board: won, not lost
      {false, false, true, 3, 3, PuzzleEnd::Lost},
      {false, false, true, 4, 3, PuzzleEnd::Lost},
      {false, false, true, 2, 3, PuzzleEnd::None},
      {true, false, false, 9, 3, PuzzleEnd::None},    // decided once
      {false, true, true, 9, 3, PuzzleEnd::None},
      {false, false, true, 0, 0, PuzzleEnd::Lost},     // no moves allowed at all
  };
  // The loop has no case names, so the flags and counts are streamed to identify a failure.
  for (const EndCase& c : cases)
    EXPECT_EQ(endAtTouchEnd(c.won, c.lost, c.stonesLeft, c.movesUsed, c.maxMoves), c.expected)
        << c.won << c.lost << c.stonesLeft << " " << c.movesUsed << "/" << c.maxMoves;
}

// Starting at 5.99 s with 1/60 s ticks, 359 ticks leave time (5.983 s < 5.99 s) and the 360th
// takes it past zero. The cap of 1000 frames ends the loop if the clock never expires. Only
// changes of the shown second are recorded.
TEST(Clock, FiveSecondsShowFiveToZeroAndRunOutAfterFiveNinetyNine) {
  float timeLeft = 5 + 0.99f;
  std::vector<int> shown;
  int frames = 0;
  for (; frames < 1000; ++frames) {
    const ClockTick tick = tickClock(timeLeft, 1.0f / 60);
    timeLeft = tick.timeLeft;
    if (shown.empty() || shown.back() != tick.shownSeconds) shown.push_back(tick.shownSeconds);
    if (tick.expired) break;
  }
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(frames + 1, 360);  // 5.99 s at 60 frames a second
}

// Reaching exactly zero still shows 0 and is not expired; 0.5 - 0.75 goes below zero and expires.
TEST(Clock, ZeroIsNotYetExpired) {
  EXPECT_FALSE(tickClock(0.5f, 0.5f).expired);
  EXPECT_EQ(tickClock(0.5f, 0.5f).shownSeconds, 0);
  EXPECT_TRUE(tickClock(0.5f, 0.75f).expired);
}

// Squares are numbered column + row * kPuzzleColumns. The search starts just after the drawn
// square, wraps round and reaches the drawn square last; it gives -1 when no square is a
// candidate.
TEST(Hiding, WalksRowOrderFromTheDrawnSquareWhichComesLast) {
  bool candidate[kPuzzleColumns][kPuzzleRows] = {};
  EXPECT_EQ(squareToHide(candidate, 3, 4), -1);
  candidate[3][4] = true;
  EXPECT_EQ(squareToHide(candidate, 3, 4), 3 + 4 * kPuzzleColumns);
  candidate[0][0] = true;
  EXPECT_EQ(squareToHide(candidate, 7, 8), 0);  // wraps past the last square to the first
  candidate[4][4] = true;
  // From (3,4) the next square in row order is (4,4), which comes before the wrap to (0,0).
  EXPECT_EQ(squareToHide(candidate, 3, 4), 4 + 4 * kPuzzleColumns);
  candidate[0][5] = true;
  EXPECT_EQ(squareToHide(candidate, 7, 4), 0 + 5 * kPuzzleColumns);  // after column 7 the next row
}

// The result is the stone count minus the visible count, never below zero: 5 - 2 = 3.
TEST(Hiding, OnlyStonesAboveTheVisibleCount) {
  EXPECT_EQ(stonesToHide(5, 2), 3);
  EXPECT_EQ(stonesToHide(2, 5), 0);
  EXPECT_EQ(stonesToHide(5, 99), 0);
}

// The digits after "level" are read and one is added, so leading zeros drop out and a name without
// digits gives level1.
TEST(NextLevel, CountsOnFromTheNumber) {
  EXPECT_EQ(nextLevelName("level7"), "level8");
  EXPECT_EQ(nextLevelName("level07"), "level8");
  EXPECT_EQ(nextLevelName("level999"), "level1000");
  EXPECT_EQ(nextLevelName("levels"), "level1");
  EXPECT_EQ(nextLevelName("level99999999999999999999"), "level1000001");
}

}  // namespace
