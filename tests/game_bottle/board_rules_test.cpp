#include <gtest/gtest.h>

#include "game/board_grid.h"
#include "game/bottle_rules.h"
#include "game/bottle_touch.h"
#include "tests/game_bottle/board_fixture.h"

using namespace bottle;
using bottle_test::boardOf;

namespace {

const Rules kRules = bottle_test::originalRules();

}  // namespace

TEST(BoardGrid, GroupSearchOrderLimitAndEdges) {
  // An L of four in the bottom-left corner: found from the corner as corner, right, right-right, up.
  board::Grid<int, 8, 9> grid;
  grid.at(0, 0) = grid.at(1, 0) = grid.at(2, 0) = grid.at(0, 1) = 1;
  auto joins = [&](int c, int r) { return grid.at(c, r) == 1; };
  const auto all = board::findGroup<8, 9>({0, 0}, joins);
  const std::vector<board::Cell> expected = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
  EXPECT_EQ(all, expected);
  EXPECT_EQ((board::findGroup<8, 9>({0, 0}, joins, 3).size()), 3u);
  EXPECT_TRUE((board::findGroup<8, 9>({8, 0}, joins).empty()));
  EXPECT_TRUE((board::findGroup<8, 9>({5, 5}, joins).empty()));
}

TEST(BoardGrid, CompactDownAndLandingRow) {
  board::Grid<int, 8, 9> grid;
  grid.at(0, 1) = 3;
  grid.at(0, 4) = 5;
  grid.at(0, 8) = 7;
  EXPECT_TRUE(grid.compactDown());
  EXPECT_EQ(grid.at(0, 0), 3);
  EXPECT_EQ(grid.at(0, 1), 5);
  EXPECT_EQ(grid.at(0, 2), 7);
  EXPECT_EQ(grid.at(0, 8), 0);
  EXPECT_FALSE(grid.compactDown());
  EXPECT_EQ(grid.landingRow(0), 3);
  EXPECT_EQ(grid.landingRow(1), 0);
  for (int r = 0; r < 9; ++r) grid.at(2, r) = 1;
  EXPECT_EQ(grid.landingRow(2), -1);
}

TEST(BottleRules, ClearableAtTable) {
  const TagGrid grid = boardOf({
      "........",
      "........",
      "........",
      "........",
      "........",
      "EEE.n...",
      "RJB.XXh.",
      "RRB.VV.J",
      "GGBB.OO.",
  });
  struct Case {
    Cell cell;
    int expected;
  } cases[] = {
      {{0, 0}, 0},  // G G: two
      {{0, 1}, 3},  // R R R (joker included)
      {{1, 2}, 3},  // joker next to reds
      {{2, 0}, 3},  // B column of three plus one
      {{4, 1}, 0},  // V V: two; a bomb never joins
      {{7, 1}, 0},  // joker with nothing to join
      {{4, 2}, 1},  // bomb
      {{6, 2}, 1},  // bonus brick
      {{4, 3}, 1},  // bonus brick
      {{0, 3}, 0},  // "empty" bricks never group
      {{3, 3}, 0},  // empty cell
      {{9, 3}, 0},  // off the board
  };
  for (const Case& c : cases) EXPECT_EQ(clearableAt(grid, kRules, c.cell), c.expected) << c.cell.col << "," << c.cell.row;
}

TEST(BottleRules, SwapLegality) {
  const TagGrid grid = boardOf({
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "R.G.....",
      "BRRE..nR",
      "GBBRGJRG",
  });
  struct Case {
    Cell a, b;
    bool expected;
  } cases[] = {
      {{0, 1}, {0, 2}, true},   // B up with R: R R R in row 1
      {{0, 0}, {0, 1}, true},   // G with B: B B B in row 0
      {{2, 1}, {2, 2}, false},  // R with G: nothing
      {{0, 2}, {1, 2}, false},  // onto an empty cell: never a partner
      {{3, 0}, {3, 1}, false},  // an "empty" brick is never a partner, though R R R would form
      {{4, 1}, {5, 1}, false},  // two empty cells
      {{6, 1}, {7, 1}, true},   // a bonus brick may be a partner
      {{3, 0}, {4, 0}, true},   // R next to a joker and another R
  };
  for (const Case& c : cases)
    EXPECT_EQ(swapMakesGroup(grid, kRules, c.a, c.b), c.expected)
        << c.a.col << "," << c.a.row << " <-> " << c.b.col << "," << c.b.row;
}

TEST(BottleRules, StuckBoard) {
  std::vector<std::string> rows(9, "EEEEEEEE");
  EXPECT_TRUE(isBoardStuck(boardOf(rows), kRules));
  // One empty cell: bricks can still arrive.
  rows[4][4] = '.';
  EXPECT_FALSE(isBoardStuck(boardOf(rows), kRules));
  // A swap that makes three.
  rows[4] = "RRGREEEE";
  EXPECT_FALSE(isBoardStuck(boardOf(rows), kRules));
  // Two reds and a red that only an "empty" brick separates: no swap helps.
  rows[4] = "RRERGEEE";
  EXPECT_TRUE(isBoardStuck(boardOf(rows), kRules));
  // A bomb or a bonus brick can always be tapped.
  rows[4] = "EEEXEEEE";
  EXPECT_FALSE(isBoardStuck(boardOf(rows), kRules));
  rows[4] = "EEEEEEEn";
  EXPECT_FALSE(isBoardStuck(boardOf(rows), kRules));
}

TEST(BottleRules, GroupClearWithJokerFades) {
  const TagGrid grid = boardOf({"........", "........", "........", "........", "........", "........", "........",
                              "RJ......", "RRB....."});
  const ClearPlan plan = planClear(grid, kRules, {0, 0});
  EXPECT_EQ(plan.source, ClearPlan::Group);
  EXPECT_EQ(plan.count, 4);
  EXPECT_EQ(plan.fading.size(), 4u);
  EXPECT_TRUE(plan.kills.empty());
  EXPECT_TRUE(plan.refill);
}

TEST(BottleRules, ClearsThatDoNothing) {
  const TagGrid grid = boardOf({"........", "........", "........", "........", "........", "........", "........",
                              "E.J.....", "RR......"});
  for (Cell cell : {Cell{0, 0}, Cell{0, 1}, Cell{2, 1}, Cell{5, 5}, Cell{-1, 0}}) {
    const ClearPlan plan = planClear(grid, kRules, cell);
    EXPECT_EQ(plan.source, ClearPlan::Nothing);
    EXPECT_EQ(plan.count, 0);
    EXPECT_FALSE(plan.refill);
  }
}

TEST(BottleRules, BombChainAtTheEdge) {
  const TagGrid grid = boardOf({"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR",
                              "GGGGGGGG", "XXGGGGGG"});
  const ClearPlan plan = planClear(grid, kRules, {0, 0});
  EXPECT_EQ(plan.source, ClearPlan::Bomb);
  // First blast: the four cells of the corner, the second bomb among them; second blast: two more cells;
  // the first bomb's own cell comes back once and kills nothing.
  EXPECT_EQ(plan.count, 6);
  EXPECT_EQ(plan.kills.size(), 27u);
  for (const KillStep& step : plan.kills) {
    EXPECT_TRUE(step.blastEffect);
    EXPECT_FALSE(step.withParticles);
  }
  EXPECT_TRUE(plan.refill);
}

TEST(BottleRules, BonusClears) {
  const std::vector<std::string> full = {"GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GBGhGGXG",
                                         "GGGGGGGG", "GBGGGGGG", "GGGGGGGG", "GGGGGGGG"};
  struct Case {
    char bonus;
    int expectedCount;
  } cases[] = {
      {'h', 8 + 6},  // the row, then the bomb's block without the row
      {'v', 9},      // the column
      {'k', 1 + 2},  // the bonus and both blue bricks
      {'n', 0},      // only itself, no points
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = full;
    rows[4][3] = c.bonus;
    const ClearPlan plan = planClear(boardOf(rows), kRules, {3, 4});
    EXPECT_EQ(plan.source, ClearPlan::Bonus) << c.bonus;
    EXPECT_EQ(plan.count, c.expectedCount) << c.bonus;
    EXPECT_TRUE(plan.refill) << c.bonus;
  }
}

TEST(BottleTouch, DragConstraints) {
  struct Case {
    float x, y;
    DragPoint expected;
    bool inside;
  } cases[] = {
      {4.01f, 4.5f, {4.01f, 4.5f}, false},  // just over half a cell to the right
      {4.0f, 4.5f, {4.0f, 4.5f}, true},     // exactly half a cell: still the own cell
      {20.0f, 4.6f, {4.9f, 4.5f}, false},   // far off the board: 1.4 cells from the centre
      {4.5f, 5.5f, {3.5f, 5.5f}, false},    // diagonal with equal offsets: vertical
      {3.5f, -9.0f, {3.5f, 3.1f}, false},   // below the board
  };
  for (const Case& c : cases) {
    const DragPoint p = constrainDrag(c.x, c.y, 3, 4);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.x << "," << c.y;
    EXPECT_EQ(insideHeldCell(p, 3, 4), c.inside) << c.x << "," << c.y;
  }
  EXPECT_EQ(cellAt(constrainDrag(20.0f, 4.6f, 3, 4)), (Cell{4, 4}));
  // At the board's edge the limit keeps the point on the board.
  EXPECT_EQ(cellAt(constrainDrag(-3.0f, 0.5f, 0, 0)), (Cell{0, 0}));
}
