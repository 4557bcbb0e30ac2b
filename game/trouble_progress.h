#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/score_rules.h"

// The numbers of a trouble game that change with time and clears: points, the level budget, the drop delay,
// the rolling score display, the warning light's phase and a falling brick's step.
namespace trouble {

using scoring::addPoints;
using scoring::groupPoints;
using scoring::rollScoreText;

// Counts n cleared bricks against the level's budget; true when it falls below 1 (the level goes up and the
// next level's budget is added to what is left).
bool spendBricks(int& bricksToNextLevel, int n);

// The seconds between drops at a level: "drop_delay"(level), else the nearest lower level with a value above
// 0; when none is, level 1's value. delayOf(i) reads "drop_delay"(i).
double dropDelayForLevel(int level, const std::function<double(int)>& delayOf);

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
