/*
 * Checks Random against the generator formula, where each step sets the state to state *
 * 1103515245 + 12345 in 32-bit unsigned arithmetic and returns that state shifted right by 15. It
 * then checks how next bounds its results and how initialSeed takes its seed from the
 * BRELLOQUIN_SEED variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/Random.h"

TEST(Random, StepAndNextFollowTheGeneratorFormula) {
  struct Case {
    uint32_t seed;
    uint32_t step;
    uint32_t stateAfter;
  };
  // Seed 1 gives state 1103515245 + 12345 = 1103527590, and 1103527590 >> 15 = 33676. The last
  // case wraps past 2^32, so its expected values use the same unsigned overflow.
  const Case cases[] = {
      {0, 0, 12345},
      {1, 33676, 1103527590},
      {0xFFFFFFFFu, static_cast<uint32_t>((0xFFFFFFFFu * 1103515245u + 12345u)) >> 15,
       0xFFFFFFFFu * 1103515245u + 12345u},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    EXPECT_EQ(random.step(), c.step) << c.seed;
    EXPECT_EQ(random.getState(), c.stateAfter) << c.seed;
  }
  // Seed 0 steps to 0 and seed 1 steps to 33676. The expected 0 and 6 equal those steps modulo 7
  // and 10.
  Random zero(0);
  EXPECT_EQ(zero.next(7), 0);
  Random one(1);
  EXPECT_EQ(one.next(10), 6);
}

TEST(Random, NextStaysBelowItsBoundAndOneAlwaysGivesZero) {
  Random random(12345);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(random.next(1), 0);
    EXPECT_LT(random.next(9), 9);
  }
  // Only 16 bits reach the result, so a bound above 65536 never reaches its top.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(random.next(1000000), 65536);
}

// The variable is changed in the process environment and removed at the end, so later tests in the
// same run read the clock again.
TEST(Random, SeedOverrideFromTheEnvironment) {
  setenv("BRELLOQUIN_SEED", "4242", 1);
  EXPECT_EQ(Random::initialSeed(), 4242u);
  setenv("BRELLOQUIN_SEED", "12x", 1);  // not a number: the clock
  // A value with trailing junk is not cut down to its leading 12.
  EXPECT_NE(Random::initialSeed(), 12u);
  unsetenv("BRELLOQUIN_SEED");
}
