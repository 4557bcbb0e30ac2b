// The level editor's edits of the record: tools, moving stones, wall marks, colour steps and option numbers.
#include <gtest/gtest.h>

#include <string>

#include "game/editor_tools.h"
#include "game/level_file.h"

namespace {

// The float position is cut down to a whole square and then clamped into columns 0..7 and rows
// 0..8. For example, 3.7,2.2 gives 3,2 and 9.5,12 gives 7,8. Exactly 8.0,9.0, one square past the
// last, also clamps to 7,8, and negative positions give 0,0.
TEST(EditorSquare, ClampsToTheLastColumnAndRow) {
  int c = -1, r = -1;
  editorSquare(3.7f, 2.2f, c, r);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(r, 2);
  editorSquare(9.5f, 12.0f, c, r);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(r, 8);
  editorSquare(8.0f, 9.0f, c, r);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(r, 8);
  editorSquare(-1.0f, -0.5f, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
}

// The first argument is the current selection and the second is the clicked tile. Clicking the
// selected tile gives -1. Clicking another tile in 0..15 selects it, and -1 clears the selection.
// Anything else, such as 16 or -2, keeps the current selection.
TEST(TileSelection, SecondClickDeselectsAndOutOfRangeIsIgnored) {
  EXPECT_EQ(tileSelectionAfterClick(-1, 5), 5);
  EXPECT_EQ(tileSelectionAfterClick(5, 5), -1);
  EXPECT_EQ(tileSelectionAfterClick(5, 6), 6);
  EXPECT_EQ(tileSelectionAfterClick(5, 16), 5);
  EXPECT_EQ(tileSelectionAfterClick(5, -1), -1);
  EXPECT_EQ(tileSelectionAfterClick(5, -2), 5);
}

// One block tool applied to one cell: the cell before, the tool number, the cell after, and
// whether the call reports a change.
struct ToolCase {
  const char* what;
  LevelCell before;
  int tool;
  LevelCell after;
  bool changed;
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.what; }

class BlockTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(BlockTool, ChangesDirectionsAndLimits) {
  LevelCell cell = GetParam().before;
  EXPECT_EQ(applyBlockTool(cell, GetParam().tool), GetParam().changed);
  EXPECT_EQ(cell, GetParam().after);
}

// Builds a stone of kind 0 with no connection marks and no wall. A limit of -1 is the unlimited
// value the cases below count from.
constexpr LevelCell stone(int limit, bool h = true, bool v = true) {
  return LevelCell{0, 0, static_cast<int8_t>(limit), h, v, false};
}

// Tools 0 to 3 set the two move directions. Tool 4 counts the limit down, and 0 turns to
// unlimited. Tool 5 makes the limit unlimited. Tool 6 counts up from unlimited to 0 and stops at
// 99. A call that leaves the cell as it was returns false, and so does an unknown or negative
// tool.
INSTANTIATE_TEST_SUITE_P(
    Tools, BlockTool,
    ::testing::Values(ToolCase{"0 fixes", stone(-1), 0, stone(-1, false, false), true},
                      ToolCase{"1 vertical only", stone(-1), 1, stone(-1, false, true), true},
                      ToolCase{"2 horizontal only", stone(-1, false, false), 2, stone(-1, true, false), true},
                      ToolCase{"3 both", stone(-1, false, true), 3, stone(-1), true},
                      ToolCase{"3 on a free stone", stone(-1), 3, stone(-1), false},
                      ToolCase{"4 at 0 becomes unlimited", stone(0), 4, stone(-1), true},
                      ToolCase{"4 leaves unlimited", stone(-1), 4, stone(-1), false},
                      ToolCase{"4 counts down", stone(7), 4, stone(6), true},
                      ToolCase{"5 unlimited", stone(12), 5, stone(-1), true},
                      ToolCase{"6 from unlimited to 0", stone(-1), 6, stone(0), true},
                      ToolCase{"6 stops at 99", stone(99), 6, stone(99), false},
                      ToolCase{"unknown tool", stone(4, false, true), 7, stone(4, false, true), false},
                      ToolCase{"negative tool", stone(4), -1, stone(4), false}));

// Kind, connections, limit and move flags travel to the target square, while each square keeps its
// own wall mark. The source square becomes empty but keeps its other fields, connections 9 and
// limit 3 here. A move fails when the target is taken, the source is empty, both squares are the
// same, or the column is 8 or more.
TEST(MoveStone, FollowsTheFingerAndLeavesTheWallMarksOnTheSquares) {
  LevelData level;
  level.cells[1][1] = LevelCell{5, 9, 3, false, true, true};
  level.cells[4][6].wall = false;
  ASSERT_TRUE(moveEditorStone(level, 1, 1, 4, 6));
  EXPECT_EQ(level.cells[4][6], (LevelCell{5, 9, 3, false, true, false}));
  EXPECT_EQ(level.cells[1][1], (LevelCell{kKindEmpty, 9, 3, false, true, true}));

  level.cells[2][2].kind = 1;
  EXPECT_FALSE(moveEditorStone(level, 4, 6, 2, 2)) << "target taken";
  EXPECT_FALSE(moveEditorStone(level, 1, 1, 3, 3)) << "nothing to move";
  EXPECT_FALSE(moveEditorStone(level, 4, 6, 4, 6)) << "same square";
  EXPECT_FALSE(moveEditorStone(level, 4, 6, 8, 6)) << "off the board";
}

// Here every square starts marked, as the defaults of a file without walls. The first touch
// returns true, meaning this drag paints, and clears the touched square. After two paints only 2
// marks are left, and useWalls is on. A touch on a marked square returns false, meaning this drag
// erases. Erasing the last mark turns useWalls off again.
TEST(Walls, FirstMarkClearsTheDefaultsAndTheLastOneTurnsWallsOff) {
  LevelData level;
  for (auto& column : level.cells)
    for (LevelCell& cell : column) cell.wall = true;  // as read from a file without walls
  const bool paint = wallPaintAtTouchStart(level, 2, 3);
  EXPECT_TRUE(paint);
  EXPECT_FALSE(level.cells[2][3].wall);
  EXPECT_TRUE(paintWall(level, 2, 3, paint));
  EXPECT_TRUE(paintWall(level, 3, 3, paint));
  EXPECT_TRUE(level.useWalls);
  int marks = 0;
  for (const auto& column : level.cells)
    for (const LevelCell& cell : column) marks += cell.wall;
  EXPECT_EQ(marks, 2);

  const bool erase = wallPaintAtTouchStart(level, 2, 3);
  EXPECT_FALSE(erase);
  // paintWall returns false when the square already holds the painted value, so an erase over a
  // clear square counts as no change.
  EXPECT_FALSE(paintWall(level, 4, 4, erase)) << "already clear";
  EXPECT_TRUE(paintWall(level, 2, 3, erase));
  EXPECT_TRUE(level.useWalls);
  EXPECT_TRUE(paintWall(level, 3, 3, erase));
  EXPECT_FALSE(level.useWalls);
}

// Both kind and connection mask are taken only in 0..15. A value that is out of range, or equal to
// what the square already holds, leaves the square untouched and returns false.
TEST(Paint, KindsAndMasksOnlyWithinTheAlphabet) {
  LevelData level;
  EXPECT_TRUE(paintKind(level, 0, 0, 15));
  EXPECT_FALSE(paintKind(level, 0, 0, 15));
  EXPECT_FALSE(paintKind(level, 0, 0, 16));
  EXPECT_FALSE(paintKind(level, 0, 0, -1));
  EXPECT_EQ(level.cells[0][0].kind, 15);
  EXPECT_TRUE(paintConnections(level, 0, 0, 13));
  EXPECT_FALSE(paintConnections(level, 0, 0, 16));
  EXPECT_EQ(level.cells[0][0].connections, 13);
}

// The function text is a 1-based entry number, then 'b' or 'w' for the black or white table, then
// a step. "1" is index 0 and "6" is index 5, while "7" and "0" are refused.
struct ColourCase {
  const char* function;  // after "ch_"
  int32_t before;
  bool applies;
  bool white;
  int index;
  int32_t after;
};

TEST(ColourTable, StepsWrapWithinTheAlphabet) {
  // Each result stays inside 0..15. Even a start value of -3 or a step too large for an int lands
  // back in range. A name that is not in the digit, underscore, letter, step form, or an empty
  // name, leaves the entry alone and returns false.
  const ColourCase cases[] = {
      {"1_b1", 15, true, false, 0, 0},  {"1_b0", 0, true, false, 0, 15}, {"1_b", 0, true, false, 0, 15},
      {"6_w1", 3, true, true, 5, 4},    {"3_w2", 14, true, true, 2, 1},  {"2_b-1", 1, true, false, 1, 14},
      {"1_b1", -3, true, false, 0, 14}, {"1_b99999999999", 0, true, false, 0, 13},
      {"7_b1", 0, false, false, 0, 0},  {"0_w1", 0, false, true, 0, 0},  {"1_x1", 0, false, false, 0, 0},
      {"1b1", 0, false, false, 0, 0},   {"", 0, false, false, 0, 0},
  };
  for (const ColourCase& c : cases) {
    LevelData level;
    (c.white ? level.white : level.black)[c.index] = c.before;
    EXPECT_EQ(stepColourEntry(level, c.function), c.applies) << c.function;
    EXPECT_EQ((c.white ? level.white : level.black)[c.index], c.after) << c.function;
  }
}

// Leading spaces are skipped and reading stops at the first non-digit. Text with no digits gives
// 0, and a value past the int range clamps to 2147483647.
TEST(Options, LettersGiveZeroWhichTheFileKeeps) {
  EXPECT_EQ(optionNumber("abc"), 0);
  EXPECT_EQ(optionNumber(" 42s"), 42);
  EXPECT_EQ(optionNumber("99999999999"), 2147483647);
  LevelData level;
  level.maxMoves = optionNumber("moves");
  // A maxMoves of 0 is still written to the file, unlike the default, which the writer leaves out.
  EXPECT_NE(formatLevelFile(level, "level1").find("\nmax_moves=0\n"), std::string::npos);
}

}  // namespace
