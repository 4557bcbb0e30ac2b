/*
 * Tests the trouble draw helpers with ScriptedDraws. It is fed the draw values, and its ranges
 * record each range asked for, so every test checks both the choice made and the sequence of draws
 * behind it. The functions covered pick a brick type by weight, a drop column, a bonus drop, a
 * point bonus cell and a combo offer; each returns nothing or -1 when no choice exists.
 */
#include <gtest/gtest.h>

#include "game/Random.h"
#include "game/trouble_draws.h"
#include "tests/game_trouble/trouble_test_board.h"

using namespace trouble;
using namespace trouble_test;

namespace {

// One draw in the sum of the weights, 67. The running bounds are 30, 60, 63, 64 and 67, so 29
// gives type 0, 30 type 1, 63 type 3 and 64 to 66 type 4.
TEST(BrickDraw, WalksTheWeights) {
  const Rules rules = testRules();  // weights 30, 30, 3, 1, 3
  const struct {
    unsigned draw;
    int type;
  } cases[] = {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {63, 3}, {64, 4}, {66, 4}};
  for (const auto& c : cases) {
    ScriptedDraws draws({c.draw});
    EXPECT_EQ(drawBrickType(draws, rules), c.type) << "draw " << c.draw;
    EXPECT_EQ(draws.ranges, (std::vector<unsigned>{67}));
  }
}

// Without weights the result is -1 and no draw is made.
TEST(BrickDraw, NothingWithoutWeights) {
  Rules rules;
  ScriptedDraws draws;
  EXPECT_EQ(drawBrickType(draws, rules), -1);
  EXPECT_TRUE(draws.ranges.empty());
}

// One draw in 7, then the search starts one column after it and wraps round. Draw 2 skips full
// columns 3 and 4 and takes 5. Draw 5 goes 6, 0, then 1. Draw 3 comes back to 3 last. All columns
// full give -1.
TEST(DropColumn, StartsAfterTheDrawnColumnAndSkipsFullSpawnCells) {
  const struct {
    unsigned draw;
    std::array<bool, kColumns> spawnEmpty;
    int col;
  } cases[] = {
      {0, {true, true, true, true, true, true, true}, 1},
      {6, {true, true, true, true, true, true, true}, 0},
      {2, {true, false, false, false, false, true, false}, 5},
      {5, {false, true, false, false, false, false, false}, 1},
      {3, {false, false, false, true, false, false, false}, 3},
      {3, {false, false, false, false, false, false, false}, -1},
  };
  for (const auto& c : cases) {
    ScriptedDraws draws({c.draw});
    EXPECT_EQ(chooseDropColumn(draws, c.spawnEmpty), c.col) << "draw " << c.draw;
    EXPECT_EQ(draws.ranges, (std::vector<unsigned>{7}));
  }
}

// The first draw, in 3, picks bonus slot 1. Column draws then go 0 (full), 2 (full), 4 (free),
// giving ranges 3, 7, 7, 7.
TEST(BonusDrop, DrawsTheBonusThenColumnsUntilRowNineIsFree) {
  ScriptedDraws draws({1, 0, 2, 4});
  const std::array<bool, kColumns> free = {false, false, false, false, true, true, false};
  const auto drop = chooseBonusDrop(draws, 3, free);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->slot, 1);
  EXPECT_EQ(drop->col, 4);
  EXPECT_EQ(draws.ranges, (std::vector<unsigned>{3, 7, 7, 7}));
}

// With no free column or no bonus, the helper gives nothing without drawing at all.
TEST(BonusDrop, NoneWithoutBonusOrFreeColumnAndNoDraws) {
  const std::array<bool, kColumns> none{};
  const std::array<bool, kColumns> all = {true, true, true, true, true, true, true};
  ScriptedDraws draws;
  EXPECT_FALSE(chooseBonusDrop(draws, 2, none));
  EXPECT_FALSE(chooseBonusDrop(draws, 0, all));
  EXPECT_TRUE(draws.ranges.empty());
}

// Draws that keep hitting full column 0 end with the first free column in order, 3.
TEST(BonusDrop, TakesTheFirstFreeColumnWhenTheDrawsKeepMissing) {
  struct AlwaysZero {
    unsigned next(unsigned) { return 0; }
  } zero;
  const std::array<bool, kColumns> free = {false, false, false, true, false, true, false};
  const auto drop = chooseBonusDrop(zero, 1, free);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->col, 3);
}

// Each try draws a column in 7 and then a row in 11: (6,10) is refused and (2,3) is accepted.
TEST(PointBonusCell, DrawsColumnThenRowUntilAccepted) {
  ScriptedDraws draws({6, 10, 2, 3});
  const auto cell = choosePointBonusCell(draws, [](int col, int row) { return row < kFieldRows && col == 2; });
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell, (Cell{2, 3}));
  EXPECT_EQ(draws.ranges, (std::vector<unsigned>{7, 11, 7, 11}));
}

// A cell test that always refuses is asked exactly kPointBonusDraws times, and then nothing is
// chosen.
TEST(PointBonusCell, GivesUpWhenNoCellQualifies) {
  Random lcg(7);
  int asked = 0;
  EXPECT_FALSE(choosePointBonusCell(lcg, [&](int, int) { return ++asked, false; }));
  EXPECT_EQ(asked, kPointBonusDraws);
}

// A draw in 2 picks the shape and a draw in 5 picks the starting type. From the type after that
// one, only normal types are tried, wrapping round, and a type needs more settled bricks than the
// shape's count. In the last case shape 1 needs more than 3: from bomb the search wraps to red (3)
// and then green (4).
TEST(ComboOffer, TakesTheFirstNormalTypeAfterTheDrawnOneWithEnoughSettledBricks) {
  const Rules rules = testRules();  // red, green normal; joker, empty, bomb
  const std::vector<int> shapeCounts = {4, 3};
  const struct {
    std::vector<unsigned> draws;
    std::array<int, kMaxBrickTypes> settled;
    int shape;
    int type;
  } cases[] = {
      {{1, 0}, {9, 9}, 1, 1},          // drawn red: the search starts after it, at green
      {{1, 1}, {9, 9}, 1, 0},          // drawn green: joker, empty, bomb are skipped, red wraps round
      {{0, 1}, {9, 4}, 0, 0},          // green has 4, not more than the shape's 4
      {{1, 4}, {3, 4, 99, 99, 99}, 1, 1},
  };
  for (const auto& c : cases) {
    ScriptedDraws draws(c.draws);
    const auto offer = chooseComboOffer(draws, shapeCounts, rules, c.settled);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->shape, c.shape);
    EXPECT_EQ(offer->brickType, c.type);
    EXPECT_EQ(draws.ranges, (std::vector<unsigned>{2, 5}));
  }
}

// Red and green both have exactly the shape's 4 settled bricks, so nothing qualifies. With no
// shapes or no types, no draws are made.
TEST(ComboOffer, NothingWhenNoTypeHasEnoughOrNothingIsDefined) {
  const Rules rules = testRules();
  ScriptedDraws draws({0, 0});
  EXPECT_FALSE(chooseComboOffer(draws, std::vector<int>{4}, rules, {4, 4, 50, 50, 50}));
  ScriptedDraws none;
  EXPECT_FALSE(chooseComboOffer(none, std::vector<int>{}, rules, {9, 9}));
  EXPECT_FALSE(chooseComboOffer(none, std::vector<int>{3}, Rules{}, {}));
  EXPECT_TRUE(none.ranges.empty());
}

}  // namespace
