#pragma once
// The scoring every game mode shares: points of a cleared group, the score held to the highscore tables'
// 32 bits, and the rolling score label.

#include <cstdint>
#include <string>

namespace scoring {

// Points of a clear of n bricks: m (m - 1) mul2 with m = n mul1, held within 64 bits.
int64_t groupPoints(int bricks, int mul1, int mul2);

// score + points, held inside the int range (the highscore tables store 32 bits).
int addPoints(int score, int64_t points);

// One step of the rolling score label from the shown text toward the target: the shown digits right-aligned
// on zeros to the target's length, the target kept up to and including the first differing position, the old
// digits after it. Anything that is not a plain number of at most the target's length (an empty text, game.ini's
// text after a reload) jumps to the target.
std::string rollScoreText(const std::string& shown, const std::string& target);

}  // namespace scoring
