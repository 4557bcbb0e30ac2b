/*
 * Does the shared scoring arithmetic in 128-bit intermediates held to the 64-bit or int range,
 * plus one step of the rolling score label.
 */
#include "game/score_rules.h"

#include <algorithm>
#include <limits>

namespace scoring {

int64_t groupPoints(int bricks, int mul1, int mul2) {
  // m fits in 63 bits and m * (m - 1) in 125; held to 64 bits before the last factor, nothing overflows.
  const __int128 high = std::numeric_limits<int64_t>::max();
  // bricks 5, mul1 2, mul2 10 gives m 10, then 90, then 900 points.
  const __int128 m = static_cast<__int128>(bricks) * mul1;
  const __int128 product = std::clamp<__int128>(m * (m - 1), -high, high);
  return static_cast<int64_t>(std::clamp<__int128>(product * mul2, -high, high));
}

int addPoints(int score, int64_t points) {
  const __int128 sum = static_cast<__int128>(score) + points;
  // A huge total stops at the int maximum instead of wrapping.
  return static_cast<int>(std::clamp<__int128>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string rollScoreText(const std::string& shown, const std::string& target) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool number = !shown.empty() && std::all_of(shown.begin(), shown.end(), digit);
  // A shown text longer than the target also jumps straight to it.
  if (!number || shown.size() > target.size()) return target;
  const std::string padded = std::string(target.size() - shown.size(), '0') + shown;
  std::size_t i = 0;
  while (i < target.size() && padded[i] == target[i]) ++i;
  if (i >= target.size()) return target;
  // Shown "95" toward "120" pads to "095" and gives "195", then "125", then "120": each call fixes
  // one more digit from the left.
  return target.substr(0, i + 1) + padded.substr(i + 1);
}

}  // namespace scoring
