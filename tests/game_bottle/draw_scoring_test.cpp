/*
 * Checks the bottle game's arithmetic apart from any scene: brick types drawn by weight or from a
 * shuffled deck, per-level quotas and progress, group points that saturate at INT_MAX, the rolling
 * score label and the hint wobble. Each test feeds fixed Random seeds or plain inputs and compares
 * exact results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "game/bottle_draw.h"
#include "game/bottle_scoring.h"
#include "tests/game_bottle/board_fixture.h"

using namespace bottle;

TEST(BrickDraw, WeightedDrawWalksTheChances) {
  // Seed 1: the first next(10) is 6, which passes type 0 (5) and lands in type 1 (3).
  Random random(1);
  EXPECT_EQ(drawWeighted(random, {5, 3, 2}), 1);
  Random zero(0);
  EXPECT_EQ(drawWeighted(zero, {5, 3, 2}), 0);
  // Whatever the seed, the type drawn stays within the list's indices.
  Random any(99);
  for (int i = 0; i < 200; ++i) {
    const int t = drawWeighted(any, {1, 0 + 1, 1});
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 2);
  }
}

TEST(BrickDraw, DeckHoldsEachTypeChanceTimesAndShufflesFromTheBack) {
  // Two cards [0, 1]: i = 1 draws next(2) = 0 from seed 0 and exchanges them; i = 0 draws next(1) = 0.
  Random random(0);
  std::deque<int> deck;
  EXPECT_EQ(drawFromDeck(random, deck, {1, 1}), 1);
  EXPECT_EQ(drawFromDeck(random, deck, {1, 1}), 0);
  EXPECT_TRUE(deck.empty());

  // The chances total 206, so 206 draws empty the deck with each type drawn exactly its chance
  // count. The next draw refills all 206 cards and takes one.
  const std::vector<int> orig = {35, 35, 35, 35, 35, 2, 2, 27};
  Random seeded(7);
  deck.clear();
  std::vector<int> seen(8, 0);
  for (int i = 0; i < 206; ++i) ++seen[drawFromDeck(seeded, deck, orig)];
  EXPECT_EQ(seen, orig);
  EXPECT_TRUE(deck.empty());
  drawFromDeck(seeded, deck, orig);
  EXPECT_EQ(deck.size(), 205u);
}

TEST(BrickDraw, HugeDeckFallsBackToWeightedDraw) {
  Random a(3), b(3);
  std::deque<int> deck;
  const std::vector<int> huge = {600000, 600000};
  // A total of 1,200,000 cards builds no deck; the weighted path runs instead, giving the same
  // type and the same generator state.
  EXPECT_EQ(drawBrickType(a, deck, true, huge), drawWeighted(b, huge));
  EXPECT_TRUE(deck.empty());
  EXPECT_EQ(a.getState(), b.getState());
}

TEST(BottleGoals, QuotasPerLevel) {
  const Rules orig = bottle_test::originalRules();
  // The normal types share the bricks evenly, 60 over 5 giving 12 each. Each level past the first
  // adds perLevel to one normal type in turn, so level 7's six steps give the first type two of
  // them.
  struct Case {
    int bricks, perLevel, level;
    std::vector<int> expected;
  } cases[] = {
      {60, 6, 1, {12, 12, 12, 12, 12, 0, 0, 0, 0, 0}},
      {60, 6, 2, {18, 12, 12, 12, 12, 0, 0, 0, 0, 0}},
      {60, 6, 3, {18, 18, 12, 12, 12, 0, 0, 0, 0, 0}},
      {60, 6, 7, {24, 18, 18, 18, 18, 0, 0, 0, 0, 0}},  // the cursor skips bomb, joker and "empty"
      {0, 0, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},        // no "bricks_to_complete": every quota 0
  };
  for (const Case& c : cases) {
    int quota[kMaxBrickTypes];
    levelQuotas(orig, c.bricks, c.perLevel, c.level, quota);
    EXPECT_EQ(std::vector<int>(quota, quota + kMaxBrickTypes), c.expected) << c.level;
  }
  // Special types first and no normal types at all.
  Rules mixed;
  mixed.brickCount = 4;
  mixed.kind[0] = kBomb, mixed.kind[1] = kNormal, mixed.kind[2] = kEmpty, mixed.kind[3] = kNormal;
  int quota[kMaxBrickTypes];
  // The normal types are 1 and 3: 10 bricks give 5 each, and levels 2 to 4 add 5 to type 1, then
  // type 3, then type 1 again.
  levelQuotas(mixed, 10, 5, 4, quota);
  EXPECT_EQ(std::vector<int>(quota, quota + 4), (std::vector<int>{0, 15, 0, 10}));
  Rules none;
  none.brickCount = 2;
  none.kind[0] = kBomb, none.kind[1] = kEmpty;
  levelQuotas(none, 60, 6, 3, quota);
  EXPECT_EQ(std::count(quota, quota + kMaxBrickTypes, 0), kMaxBrickTypes);
}

TEST(BottleGoals, ProgressAndWonTest) {
  struct Case {
    int initial, quota, percent;
  } cases[] = {{12, 12, 0}, {12, 6, 50}, {12, 0, 100}, {12, -1, 100}, {0, 0, 100}, {0, 5, 0}, {18, 17, 5}};
  // The result is the cleared share of the initial quota, truncated and capped at 100. For
  // example, 18 with 17 left gives 100/18, which is 5.
  for (const Case& c : cases) EXPECT_EQ(progressPercent(c.initial, c.quota), c.percent) << c.initial << "/" << c.quota;
  int quota[kMaxBrickTypes] = {};
  EXPECT_TRUE(allQuotasMet(quota));
  quota[0] = -1;  // a won level
  EXPECT_FALSE(allQuotasMet(quota));
}

TEST(BottleScore, GroupPointsAndSaturation) {
  struct Case {
    int n, mul1, mul2;
    int64_t points;
  } cases[] = {{3, 1, 31, 186}, {5, 1, 31, 620}, {10, 1, 31, 2790}, {1, 1, 31, 0}, {72, 1000, 1000000, 5183928000000000LL}};
  // Each case matches n·mul1·(n·mul1 − 1)·mul2: for example, 3·2·31 = 186.
  for (const Case& c : cases) EXPECT_EQ(groupPoints(c.n, c.mul1, c.mul2), c.points) << c.n;
  // Huge inputs must not wrap negative, and addPoints caps the total at INT_MAX.
  EXPECT_GT(groupPoints(INT_MAX, INT_MAX, INT_MAX), 0);
  EXPECT_EQ(addPoints(100, 186), 286);
  EXPECT_EQ(addPoints(INT_MAX - 5, 186), INT_MAX);
  EXPECT_EQ(addPoints(INT_MAX, groupPoints(INT_MAX, INT_MAX, INT_MAX)), INT_MAX);
}

TEST(BottleScore, RollingLabel) {
  std::vector<std::string> steps;
  std::string shown = "999";
  while (shown != "1200") steps.push_back(shown = rollScoreText(shown, "1200"));
  EXPECT_EQ(steps, (std::vector<std::string>{"1999", "1299", "1209", "1200"}));
  struct Case {
    const char* shown;
    const char* target;
    const char* next;
  } cases[] = {
      {"0", "186", "100"},
      {"186", "186", "186"},
      {"12345", "99", "99"},           // longer than the score: never more digits than the score
      {"Score", "186", "186"},         // game.ini's text after a reload
      {"999999999", "1000000000", "1999999999"},  // ten digits
  };
  for (const Case& c : cases) EXPECT_EQ(rollScoreText(c.shown, c.target), c.next) << c.shown;
}

TEST(BottleHints, Wobble) {
  // At phase 0 a hinted brick is shrunk to 0.8 and turned 15 degrees; at 0.5 it is full size and
  // upright.
  const HintPose start = hintPose(0, 0, 0.0f);
  EXPECT_NEAR(start.scale, 0.8f, 1e-5);
  EXPECT_NEAR(start.rotation, 15.0f, 1e-4);
  const HintPose odd = hintPose(1, 0, 0.0f);  // p = 0.1 on an odd cell: rocks the other way
  EXPECT_NEAR(odd.rotation, -12.0f, 1e-4);
  const HintPose middle = hintPose(0, 0, 0.5f);
  EXPECT_NEAR(middle.scale, 1.0f, 1e-4);
  EXPECT_NEAR(middle.rotation, 0.0f, 1e-4);
}
