#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The numbers of a trouble game that change with time and clears: points, the level budget, the drop delay,
// the rolling score display, the warning light's phase and a falling brick's step.
namespace trouble {

// Points of a clear of n bricks: m (m - 1) scoreMul2 with m = n scoreMul1, in 64 bits.
int64_t clearPoints(int n, int scoreMul1, int scoreMul2);

// score + points, held inside the int range (the highscore tables store 32 bits).
int addPoints(int score, int64_t points);

// Counts n cleared bricks against the level's budget; true when it falls below 1 (the level goes up and the
// next level's budget is added to what is left).
bool spendBricks(int& bricksToNextLevel, int n);

// The seconds between drops at a level: "drop_delay"(level), else the nearest lower level with a value above
// 0; when none is, level 1's value. delayOf(i) reads "drop_delay"(i).
double dropDelayForLevel(int level, const std::function<double(int)>& delayOf);

// The next text of the rolling score: the shown number laid right-aligned over zeros, and the leftmost digit
// that differs from the target set to its final value. A shown text that is not a number of at most the
// target's length jumps to the target.
std::string rollScoreText(const std::string& shown, const std::string& target);

// Speed of the warning light, in cells a second, over the field's 10 rows.
constexpr float kWarningSpeed = 20.0f;
// The light's phase after dt seconds, always within [0, 10).
float advanceWarningPhase(float phase, float dt);
// The row the light is on.
int warningRow(float phase);

// Falling speed of a brick, units a second.
constexpr float kFallSpeed = 200.0f;
struct FallStep {
  float y = 0;
  bool arrived = false;  // stopped exactly at the target this step
};
// One frame of a brick falling from y towards the centre height below it.
FallStep fallToward(float y, float centreY, float dt);

}  // namespace trouble
