/*
 * Holds the small time and clear steps of the trouble mode: the brick budget, the drop delay
 * lookup, the warning light phase and one frame of a falling brick.
 */
#include "game/trouble_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/trouble_rules.h"

namespace trouble {

bool spendBricks(int& bricksToNextLevel, int n) {
  // The subtraction is done in 64 bits, so a large n stops at the int minimum instead of wrapping.
  bricksToNextLevel = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(bricksToNextLevel) - n,
                                                         std::numeric_limits<int>::min()));
  return bricksToNextLevel < 1;
}

double dropDelayForLevel(int level, const std::function<double(int)>& delayOf) {
  // A level of 0 or less skips the walk and falls back to level 1's value.
  for (int i = level; i >= 1; --i) {
    const double delay = delayOf(i);
    if (delay > 0) return delay;
  }
  return delayOf(1);
}

float advanceWarningPhase(float phase, float dt) {
  const float rows = static_cast<float>(kFieldRows);
  // A negative dt is ignored. Phase 9.5 with dt 0.05 gives 10.5, which wraps to 0.5.
  float next = std::fmod(phase + std::max(dt, 0.0f) * kWarningSpeed, rows);
  if (!(next >= 0.0f) || next >= rows) next = 0.0f;  // NaN or a rounding up to the edge
  return next;
}

int warningRow(float phase) {
  // The clamp keeps the row inside the field even for a phase passed in from outside.
  return std::clamp(static_cast<int>(phase), 0, kFieldRows - 1);
}

FallStep fallToward(float y, float centreY, float dt) {
  FallStep step;
  step.y = y - dt * kFallSpeed;
  // The step never goes below the centre height; it stops exactly there.
  if (step.y <= centreY) {
    step.y = centreY;
    step.arrived = true;
  }
  return step;
}

}  // namespace trouble
