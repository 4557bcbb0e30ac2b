#pragma once

#include <cstdint>
#include <string>

#include "game/bottle_rules.h"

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

// m = n * mul1; points = m * (m - 1) * mul2, computed wide enough never to overflow.
int64_t groupPoints(int bricks, int mul1, int mul2);

// The score plus points, held within the 32-bit range of the highscore tables.
int addPoints(int score, int64_t points);

// One step of the rolling score label from the shown text toward the target: the shown digits right-aligned
// on zeros to the target's length, the target kept up to and including the first differing position, the old
// digits after it. Anything that is not a plain shorter-or-equal number jumps to the target.
std::string rollScoreText(const std::string& shown, const std::string& target);

struct HintPose {
  float scale = 1.0f;
  float rotation = 0.0f;
};
// The wobble of a clearable brick at (col, row) for a phase in [0, 1): a pulse between 0.8 and 1.0 and a rock of
// up to 15 degrees, in a wave across the board.
HintPose hintPose(int col, int row, float phase);

}  // namespace bottle
