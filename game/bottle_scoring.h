#pragma once

#include <cstdint>
#include <string>

#include "game/bottle_rules.h"
#include "game/score_rules.h"

// The arithmetic of the bottle modes: bottle quotas per level, the bottles' progress, points and the rolling
// score label, and the hint wobble.
namespace bottle {

// The quotas of a level: "bricks_to_complete" shared evenly by the normal types, plus "bricks_per_level" for
// each level above 1 given to the normal types in turn (the first extra to the first normal type). Other types
// get 0; a game without normal types gets 0 everywhere.
void levelQuotas(const Rules& rules, int bricksToComplete, int bricksPerLevel, int level, int quota[kMaxBrickTypes]);

// How full a bottle is, 0..100. A bottle that needed nothing shows full once its quota is used up.
int progressPercent(int initialQuota, int quota);

// The won test: every quota is exactly 0 (a won level marks type 0 with -1 so the test cannot fire twice).
bool allQuotasMet(const int quota[kMaxBrickTypes]);
// Whether a level asks for any brick: a level whose every quota starts at 0 has nothing to win.
bool hasGoal(const int initialQuota[kMaxBrickTypes]);

using scoring::addPoints;
using scoring::groupPoints;
using scoring::rollScoreText;

struct HintPose {
  float scale = 1.0f;
  float rotation = 0.0f;
};
// The wobble of a clearable brick at (col, row) for a phase in [0, 1): a pulse between 0.8 and 1.0 and a rock of
// up to 15 degrees, in a wave across the board.
HintPose hintPose(int col, int row, float phase);

}  // namespace bottle
