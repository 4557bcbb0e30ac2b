/*
 * Unit tests for the arithmetic helpers behind scoring, level progress, drop delay, the rolling
 * score display, the warning light and falling bricks. Each test checks exact outputs for fixed
 * inputs, including saturation, NaN and negative frame times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "game/trouble_progress.h"
#include "game/trouble_rules.h"

using namespace trouble;

namespace {

TEST(ClearPoints, FollowTheFormula) {
  EXPECT_EQ(groupPoints(5, 1, 31), 620);
  EXPECT_EQ(groupPoints(3, 2, 10), 6 * 5 * 10);
  // A single brick or a zero second argument scores nothing, and the last case must saturate at
  // the int64 maximum instead of overflowing.
  EXPECT_EQ(groupPoints(1, 1, 31), 0);
  EXPECT_EQ(groupPoints(5, 0, 31), 0);
  EXPECT_EQ(groupPoints(77, 100000, 1000000), std::numeric_limits<int64_t>::max());
}

TEST(Score, StaysInsideTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(addPoints(95, 25), 120);
  // Sums clamp to the int range: kMax - 10 plus 620 stops at kMax, and an int64 amount of either
  // sign clamps to the matching int bound.
  EXPECT_EQ(addPoints(kMax - 10, 620), kMax);
  EXPECT_EQ(addPoints(10, std::numeric_limits<int64_t>::max()), kMax);
  EXPECT_EQ(addPoints(10, -std::numeric_limits<int64_t>::max()), std::numeric_limits<int>::min());
}

TEST(LevelBudget, LevelsUpBelowOneAndCarriesTheSurplus) {
  int budget = 20;
  EXPECT_FALSE(spendBricks(budget, 19));
  EXPECT_EQ(budget, 1);
  EXPECT_TRUE(spendBricks(budget, 1));
  budget = 20;
  EXPECT_TRUE(spendBricks(budget, 25));
  // Spending 25 from 20 levels up and leaves -5, so the surplus of 5 comes off the next 20: -5 +
  // 20 = 15.
  EXPECT_EQ(budget + 20, 15);
}

TEST(DropDelay, FallsBackToTheNearestLowerLevelWithAPositiveValue) {
  const std::map<int, double> values = {{1, 3.0}, {2, 0.0}, {4, 1.5}};
  auto delayOf = [&](int i) {
    const auto it = values.find(i);
    return it == values.end() ? 0.0 : it->second;
  };
  const struct {
    int level;
    double delay;
  } cases[] = {{1, 3.0}, {2, 3.0}, {3, 3.0}, {4, 1.5}, {9, 1.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dropDelayForLevel(c.level, delayOf), c.delay) << c.level;
  // Zero levels fall back to lower ones, but level 1 ends the search even when its value is
  // negative.
  EXPECT_DOUBLE_EQ(dropDelayForLevel(3, [](int i) { return i == 1 ? -2.0 : 0.0; }), -2.0);
  EXPECT_DOUBLE_EQ(dropDelayForLevel(3, [](int) { return 0.0; }), 0.0);
}

TEST(ScoreRoll, SetsTheLeftmostDifferingDigitEachTick) {
  const struct {
    const char* shown;
    const char* target;
    const char* next;
  } cases[] = {
      {"95", "120", "195"},   {"195", "120", "125"},  {"125", "120", "120"}, {"0", "620", "600"},
      {"600", "620", "620"},  {"120", "120", "120"},  {"Score", "620", "620"}, {"", "7", "7"},
      {"12345", "620", "620"},  // longer than the score: jumps
      {"999999999", "1000000619", "1999999999"},  // ten digits roll like nine
  };
  // The shown text is compared as if left-padded to the target's length: "95" against "120" reads
  // as "095", its first digit becomes 1, giving "195". Text that is not digits, is empty, or is
  // longer jumps straight to the target.
  for (const auto& c : cases) EXPECT_EQ(rollScoreText(c.shown, c.target), c.next) << c.shown << " -> " << c.target;
}

TEST(WarningLight, RunsUpTheTenRowsAndSurvivesOddFrameTimes) {
  // The phase gains 20 per second (0.1 s gives 2.0) and wraps at 10, so 9.5 + 1.0 becomes 0.5.
  EXPECT_FLOAT_EQ(advanceWarningPhase(0.0f, 0.1f), 2.0f);
  EXPECT_FLOAT_EQ(advanceWarningPhase(9.5f, 0.05f), 0.5f);
  EXPECT_FLOAT_EQ(advanceWarningPhase(3.0f, -1.0f), 3.0f);
  const float huge = advanceWarningPhase(1.0f, 1e30f);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LT(huge, 10.0f);
  EXPECT_EQ(advanceWarningPhase(1.0f, std::nanf("")), 0.0f);
  EXPECT_EQ(warningRow(9.99f), 9);
  EXPECT_EQ(warningRow(-0.5f), 0);
}

TEST(Falling, StopsExactlyAtTheCentre) {
  const float centre = cellCentreY(2);
  FallStep step = fallToward(centre + 10.0f, centre, 1.0f / 60);
  EXPECT_FALSE(step.arrived);
  // One 1/60 s frame moves 200/60, about 3.33, short of the 10 to go; from 1.0 away the step would
  // pass the centre, so y lands exactly on it.
  EXPECT_FLOAT_EQ(step.y, centre + 10.0f - 200.0f / 60);
  step = fallToward(centre + 1.0f, centre, 1.0f / 60);
  EXPECT_TRUE(step.arrived);
  EXPECT_EQ(step.y, centre);
}

}  // namespace
