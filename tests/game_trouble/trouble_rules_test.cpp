/*
 * Table-driven tests of the clear rules, the combo-shape matcher, gravity and the opening fill.
 * Boards are written as text lines with the top row first, so the last line is row 0, and cells
 * are addressed as {col, row}; row 10 is the spawn row. planResolve returns a ClearPlan with the
 * cleared count, the group and KillSteps carrying effect flags. afterPlan returns the board with
 * those kills applied, so results can be compared as text.
 */
#include <gtest/gtest.h>

#include "game/Random.h"
#include "game/trouble_rules.h"
#include "tests/game_trouble/trouble_test_board.h"

using namespace trouble;
using namespace trouble_test;

namespace {

// One tap scenario: board lines, tapped cell, whether jokers may join, and how many bricks should
// clear (0 when nothing goes).
struct GroupCase {
  const char* name;
  std::vector<std::string> lines;
  Cell tap;
  bool withJokers;
  int count;
};

class GroupRule : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupRule, ClearsOnlyGroupsWithAStraightRunOfThree) {
  const GroupCase& c = GetParam();
  // The fourth argument false asks for a fading clear, not an instant one, so the plan lists the
  // group but no kills.
  const ClearPlan plan = planResolve(boardOf(c.lines), testRules(), c.tap, false, c.withJokers);
  EXPECT_EQ(plan.count, c.count);
  EXPECT_EQ(static_cast<int>(plan.group.size()), c.count);
  EXPECT_EQ(plan.source, c.count > 0 ? ClearPlan::Group : ClearPlan::Nothing);
  EXPECT_TRUE(plan.kills.empty()) << "a tapped group fades; nothing dies at once";
}

// An L of three or a 2 x 2 square has no straight run and clears nothing. A T of four or a square
// with a run along one side clears every connected member: 4 and 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GroupRule,
    testing::Values(
        GroupCase{"VerticalThree", {"R......", "R......", "R......"}, {0, 0}, false, 3},
        GroupCase{"HorizontalThreeTappedAtTheEnd", {"GRRR..."}, {3, 0}, false, 3},
        GroupCase{"LOfThree", {"R......", "RR....."}, {0, 0}, false, 0},
        GroupCase{"SquareOfFour", {"RR.....", "RR....."}, {1, 1}, false, 0},
        GroupCase{"TOfFour", {".R.....", "RRR...."}, {1, 1}, false, 4},
        GroupCase{"SquareWithARunOnOneSide", {"RR.....", "RRR...."}, {0, 1}, false, 5},
        GroupCase{"TwoAndAJokerWithJokers", {"RRJ...."}, {0, 0}, true, 3},
        GroupCase{"TwoAndAJokerWithoutJokers", {"RRJ...."}, {0, 0}, false, 0},
        GroupCase{"OtherColourBreaksTheRun", {"RGRR..."}, {0, 0}, false, 0},
        GroupCase{"EmptyBrickNeverJoins", {"RER...."}, {0, 0}, true, 0},
        GroupCase{"JokerTappedClearsNothing", {"RJR.....", "RRR...."}, {1, 1}, true, 0},
        GroupCase{"EmptyBrickTappedClearsNothing", {"EEE...."}, {1, 0}, true, 0},
        GroupCase{"EmptyCell", {"RRR...."}, {4, 0}, true, 0},
        GroupCase{"SpawnRowCountsAsBoard",
                  {"..R....", "..R....", "..R....", ".......", ".......", ".......", ".......", ".......",
                   ".......", ".......", "......."},
                  {2, 10}, false, 3}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(GroupSearch, FindsMembersDepthFirstLeftRightBelowAbove) {
  // Neighbours are pushed left, right, below, above; the last pushed is searched first.
  const std::vector<Cell> members = groupAt(boardOf({".R.....", "RRR...."}), testRules(), {1, 0}, false);
  // From {1,0} the search pushes {0,0}, {2,0}, then {1,1}. {1,1} is popped first and adds nothing
  // new, then {2,0}, then {0,0}.
  const std::vector<Cell> expected = {{1, 0}, {1, 1}, {2, 0}, {0, 0}};
  EXPECT_EQ(members, expected);
}

TEST(GroupSearch, SkipsBricksThatAreBusyOrUnderTheFinger) {
  Board b = boardOf({"RRRR..."});
  b[1][0].steady = false;  // still fading from an earlier clear: it must not count twice
  // With column 1 busy, tapping column 0 finds a group of one and column 2 a group of two, so
  // neither has a run of three.
  EXPECT_EQ(planResolve(b, testRules(), {0, 0}, false, false).count, 0);
  EXPECT_EQ(planResolve(b, testRules(), {2, 0}, false, false).count, 0);
  b = boardOf({"RRRR..."});
  b[3][0].pinned = true;
  b[3][0].steady = false;
  // The held brick is left out, yet columns 0 to 2 still make a run of three.
  EXPECT_EQ(planResolve(b, testRules(), {0, 0}, false, false).count, 3);
}

TEST(InstantClear, KillsTheMembersSilently) {
  const ClearPlan plan = planResolve(boardOf({"RRRG..."}), testRules(), {2, 0}, true, true);
  ASSERT_EQ(plan.count, 3);
  ASSERT_EQ(plan.kills.size(), 3u);
  for (const KillStep& step : plan.kills) {
    // An instant clear, as the opening fill uses, removes bricks without points, particles or
    // blast.
    EXPECT_FALSE(step.points);
    EXPECT_FALSE(step.particles);
    EXPECT_FALSE(step.blast);
  }
}

TEST(Bomb, ClearsItsBlockAndChainsIntoBombsInside) {
  const Board b = boardOf({
      "GGG....",
      "GOGR...",
      "GGOR...",
      "RRRRR..",
  });
  const ClearPlan plan = planResolve(b, testRules(), {1, 2}, false, true);
  EXPECT_EQ(plan.source, ClearPlan::Bomb);
  // First blast: the 3 x 3 around (1,2), 9 bricks including the second bomb at (2,1). Its blast (last in,
  // first out) then takes (1..3,0) and (3,1..2), and the first bomb's cell, hit by its own blast, finds
  // nothing new.
  EXPECT_EQ(text(afterPlan(b, plan), 4), (std::vector<std::string>{".......", ".......", ".......", "R...R.."}));
  // The count is distinct bricks: 9 from the first block and 5 new ones from the second.
  EXPECT_EQ(plan.count, 9 + 5);
  ASSERT_FALSE(plan.kills.empty());
  for (const KillStep& step : plan.kills) {
    EXPECT_TRUE(step.blast);
    EXPECT_TRUE(step.points);
    EXPECT_FALSE(step.particles);
  }
  // Three blasts of nine cells: the first bomb, the second, and the first bomb's own cell again.
  EXPECT_EQ(plan.kills.size(), 3u * 9u);
}

TEST(Bomb, BlastAtTheEdgeShowsEffectsOffTheBoardAndKillsNothingThere) {
  const ClearPlan plan = planResolve(boardOf({"OR....."}), testRules(), {0, 0}, false, true);
  EXPECT_EQ(plan.count, 2);
  int offBoard = 0;
  for (const KillStep& step : plan.kills) offBoard += onBoard(step.cell.col, step.cell.row) ? 0 : 1;
  // The corner block at {0,0} has 5 of its 9 cells in column -1 or row -1. They appear in both of
  // its blasts, giving 10 steps, yet only the bomb and the R count.
  EXPECT_EQ(offBoard, 2 * 5);
}

TEST(Bomb, SparesTheBrickUnderTheFinger) {
  Board b = boardOf({"ROR...."});
  b[2][0].pinned = true;
  const ClearPlan plan = planResolve(b, testRules(), {1, 0}, false, true);
  // The bomb and the left R count; the held R at column 2 survives inside the blast.
  EXPECT_EQ(plan.count, 2);
  EXPECT_EQ(text(afterPlan(b, plan), 1), (std::vector<std::string>{"..R...."}));
}

TEST(Bonus, RowClearTakesTheWholeRowAndSetsOffItsBombs) {
  const Board b = boardOf({
      "GGGGGGG",
      "RhGROGR",
      "GGGGGGG",
  });
  const ClearPlan plan = planResolve(b, testRules(), {1, 1}, false, true);
  EXPECT_EQ(plan.source, ClearPlan::Bonus);
  // Seven cells of the row, then the bomb's block: 3 above and 3 below it.
  EXPECT_EQ(plan.count, 7 + 6);
  // Columns 3 to 5 of rows 0 and 2 are the bomb's block around {4,1}; the rest of those rows
  // stays.
  EXPECT_EQ(text(afterPlan(b, plan), 3), (std::vector<std::string>{"GGG...G", ".......", "GGG...G"}));
  for (std::size_t i = 0; i < 7; ++i) {
    // The first seven kills walk the bonus row from column 0 to 6, each with particles.
    EXPECT_EQ(plan.kills[i].cell, (Cell{static_cast<int>(i), 1}));
    EXPECT_TRUE(plan.kills[i].particles);
  }
}

TEST(Bonus, ColumnClearTakesAllElevenRows) {
  Board b{};
  for (int row = 0; row < kRows; ++row) b[4][row] = CellState{kGreen, true, false};
  b[4][3] = CellState{kColumnBonus, true, false};
  const ClearPlan plan = planResolve(b, testRules(), {4, 3}, false, true);
  EXPECT_EQ(plan.count, 11);
  EXPECT_EQ(plan.kills.size(), 11u);
}

TEST(Bonus, KillAllTakesEveryBrickOfItsTypeAnywhere) {
  Board b = boardOf({"R......", "GR.....", "RaGR..."});
  b[6][10] = CellState{kRed, false, false};  // waiting in the spawn row
  const ClearPlan plan = planResolve(b, testRules(), {1, 0}, false, true);
  // One for the bonus plus five reds: four on the board and the one in row 10, even though it is
  // not steady yet.
  EXPECT_EQ(plan.count, 1 + 5);
  EXPECT_EQ(text(afterPlan(b, plan), 3), (std::vector<std::string>{".......", "G......", "..G...."}));
  EXPECT_EQ(afterPlan(b, plan)[6][10].tag, 0);
}

struct LoneBonusCase {
  const char* name;
  int tag;
  int count;
};
class LoneBonus : public testing::TestWithParam<LoneBonusCase> {};

TEST_P(LoneBonus, RemovesOnlyItself) {
  Board b = boardOf({"RRR....", "RRR...."});
  // The bonus replaces one red, but the reds left still hold a run of three, so a single kill
  // shows the tap never fell through to a group clear.
  b[1][0] = CellState{GetParam().tag, true, false};
  const ClearPlan plan = planResolve(b, testRules(), {1, 0}, false, true);
  // The removed bonus counts 0 with no effect or an unknown negative tag, and 1 for a kill-all of
  // a type the game does not use.
  EXPECT_EQ(plan.count, GetParam().count);
  ASSERT_EQ(plan.kills.size(), 1u);
  EXPECT_EQ(plan.kills[0].cell, (Cell{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Effects, LoneBonus,
                         testing::Values(LoneBonusCase{"WithoutEffect", kNoEffect, 0},
                                         LoneBonusCase{"KillAllOfNoTypeOfTheGame", kKillNothing, 1},
                                         LoneBonusCase{"UnknownSection", -40, 0}),
                         [](const testing::TestParamInfo<LoneBonusCase>& info) { return info.param.name; });

struct ShapeCase {
  const char* name;
  std::vector<std::string> lines;
  bool hits;
};
class ComboShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(ComboShapes, MatchExactlyTheShape) {
  // The pattern is read bottom line first, so this is three in a row with one more above its left
  // end.
  const ComboShape shape = parseComboShape({"XXX", "X.."});
  ASSERT_EQ(shape.count, 4);
  const Board b = boardOf(GetParam().lines);
  std::vector<Cell> members;
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      if (b[col][row].tag != 0) members.push_back({col, row});
    }
  }
  // Every non-empty cell is passed, so the whole set must match the pattern exactly, at any offset
  // but never mirrored, turned or with extra cells.
  EXPECT_EQ(matchesShape(members, shape), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    LOfFour, ComboShapes,
    testing::Values(ShapeCase{"ThreeBelowOneAboveTheLeftEnd", {"..R....", "..RRR.."}, true},
                    ShapeCase{"Mirrored", {"....R..", "..RRR.."}, false},
                    ShapeCase{"UpsideDown", {"..RRR..", "..R...."}, false},
                    ShapeCase{"OneMore", {"..RR...", "..RRR.."}, false},
                    ShapeCase{"AnywhereOnTheBoard", {"R......", "RRR....", ".......", "......."}, true}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(ComboShapes, ReadPatternLinesBottomRowFirst) {
  const ComboShape shape = parseComboShape({"X.X", "-X-", ""});
  // 'X' sets a bit while '.' and '-' leave it clear; an empty line still adds a zero row, and
  // count sums the set bits.
  EXPECT_EQ(shape.rows, (std::vector<unsigned>{0b101u, 0b010u, 0u}));
  EXPECT_EQ(shape.count, 3);
}

TEST(Gravity, MovesSteadyBricksDownOneCellAFrame) {
  Board b = boardOf({"R......", ".......", "G......", ".R....."});
  b[0][3].steady = false;  // a brick still on its way does not move in the grid yet
  const GravityResult result = applyGravity(b);
  // Only the green in row 1 drops, by one cell. The unsteady red in row 3 stays, and the red in
  // row 0 has nowhere to go.
  EXPECT_EQ(text(b, 4), (std::vector<std::string>{"R......", ".......", ".......", "GR....."}));
  ASSERT_EQ(result.moved.size(), 1u);
  // The move is reported by the cell the brick left.
  EXPECT_EQ(result.moved[0], (Cell{0, 1}));
  EXPECT_FALSE(b[0][0].steady) << "the moved brick has to fall first";
  EXPECT_FALSE(result.spawnRowResting);
  EXPECT_EQ(result.firstFullColumn, -1);
}

TEST(Gravity, AStackMovesTogether) {
  Board b = boardOf({"R......", "G......", "R......", "......."});
  applyGravity(b);
  // The whole column shifts down one cell in a single call, not only its lowest brick.
  EXPECT_EQ(text(b, 4), (std::vector<std::string>{".......", "R......", "G......", "R......"}));
}

TEST(Gravity, ReportsTheSpawnRowRestingAndTheFirstFullColumn) {
  std::vector<std::string> lines(kRows, "..GG...");
  lines[0] = "...R...";  // row 10: a dropped brick over the full column 3
  Board b = boardOf(lines);
  GravityResult result = applyGravity(b);
  EXPECT_TRUE(result.spawnRowResting);
  // The steady red in row 10 rests on column 3's stack. Columns 2 and 3 both hold bricks in rows 0
  // to 9, and the lower index is reported.
  EXPECT_EQ(result.firstFullColumn, 2);
  b[3][10].steady = false;  // still waiting: it ends nothing
  result = applyGravity(b);
  EXPECT_FALSE(result.spawnRowResting);
}

TEST(Gravity, LeavesTheHeldBrickInPlace) {
  Board b = boardOf({"R......", "......."});
  b[0][1].pinned = true;
  b[0][1].steady = false;
  // A held brick keeps its cell even with empty space below it.
  EXPECT_TRUE(applyGravity(b).moved.empty());
}

TEST(InitialFill, FillsTheLowerFiveRowsWithNoClearableGroup) {
  const Rules rules = testRules();
  for (unsigned seed : {0u, 1u, 12345u, 987654321u}) {
    Random lcg(seed);
    Board b{};
    // Types are drawn as indices 0 to 4 from a seeded generator, so each seed gives a repeatable
    // board.
    auto draw = [&] { return static_cast<int>(lcg.next(5)); };
    fillInitialBoard(b, rules, draw);
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kRows; ++row) {
        EXPECT_EQ(b[col][row].tag != 0, row < 5) << "seed " << seed << " cell " << col << "," << row;
        if (b[col][row].tag > 0 && rules.kindOfTag(b[col][row].tag) == kNormal) {
          // An instant plan from each normal brick must clear nothing, so no board starts with a
          // clearable group.
          EXPECT_EQ(planResolve(b, rules, {col, row}, true, true).count, 0) << "seed " << seed;
        }
      }
    }
  }
}

TEST(InitialFill, RefillsWhatItClearedAndReportsTheClears) {
  Board b{};
  // 35 reds first: every column clears; then greens and reds alternate so nothing lines up.
  int drawn = 0;
  auto draw = [&] {
    const int i = drawn++;
    if (i < 35) return static_cast<int>(Red);
    // From draw 35 on, colours alternate with the parity of (i - 35) / 5 + (i - 35) % 5.
    return ((i - 35) / 5 + (i - 35) % 5) % 2 == 0 ? static_cast<int>(Green) : static_cast<int>(Red);
  };
  const std::vector<int> cleared = fillInitialBoard(b, testRules(), draw);
  EXPECT_FALSE(cleared.empty());
  // The returned list holds the tag of each cleared brick, here only red.
  for (int tag : cleared) EXPECT_EQ(tag, kRed);
  // 70 draws: the first 35 reds are all cleared, and each of the 35 cells is drawn once more.
  EXPECT_EQ(drawn, 70);
}

TEST(InitialFill, GivesUpOnABoardThatAlwaysClears) {
  Board b{};
  int drawn = 0;
  auto onlyRed = [&] {
    ++drawn;
    return static_cast<int>(Red);
  };
  fillInitialBoard(b, testRules(), onlyRed, 5);
  // Passing 5 bounds the work at five fills of 35 cells, 175 draws, even though every fill clears.
  EXPECT_EQ(drawn, 35 * 5);
}

TEST(InitialFill, StopsWithoutTypes) {
  Board b{};
  fillInitialBoard(b, testRules(), [] { return -1; });
  // A negative draw ends the fill and leaves the cell empty.
  EXPECT_EQ(b[0][0].tag, 0);
}

}  // namespace
