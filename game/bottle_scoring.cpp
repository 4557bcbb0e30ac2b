#include "game/bottle_scoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bottle {

void levelQuotas(const Rules& rules, int bricksToComplete, int bricksPerLevel, int level, int quota[kMaxBrickTypes]) {
  int normalCount = 0;
  for (int t = 0; t < rules.brickCount; ++t)
    if (rules.kind[t] == kNormal) ++normalCount;
  for (int t = 0; t < kMaxBrickTypes; ++t)
    quota[t] = t < rules.brickCount && rules.kind[t] == kNormal ? bricksToComplete / normalCount : 0;
  if (normalCount == 0) return;
  int cursor = -1;
  for (int l = 2; l <= level; ++l) {
    do {
      cursor = (cursor + 1) % rules.brickCount;
    } while (rules.kind[cursor] != kNormal);
    quota[cursor] += bricksPerLevel;
  }
}

int progressPercent(int initialQuota, int quota) {
  if (initialQuota <= 0) return quota <= 0 ? 100 : 0;
  const long long percent = (static_cast<long long>(initialQuota) - quota) * 100 / initialQuota;
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

bool allQuotasMet(const int quota[kMaxBrickTypes]) {
  for (int t = 0; t < kMaxBrickTypes; ++t)
    if (quota[t] != 0) return false;
  return true;
}

int64_t groupPoints(int bricks, int mul1, int mul2) {
  // m fits in 63 bits and m * (m - 1) in 125; held to 64 bits before the last factor, nothing overflows.
  const __int128 high = std::numeric_limits<int64_t>::max();
  const __int128 m = static_cast<__int128>(bricks) * mul1;
  const __int128 product = std::clamp<__int128>(m * (m - 1), -high, high);
  return static_cast<int64_t>(std::clamp<__int128>(product * mul2, -high, high));
}

int addPoints(int score, int64_t points) {
  const __int128 sum = static_cast<__int128>(score) + points;
  return static_cast<int>(std::clamp<__int128>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string rollScoreText(const std::string& shown, const std::string& target) {
  if (shown == target) return target;
  if (shown.size() > target.size() ||
      !std::all_of(shown.begin(), shown.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return target;
  const std::string padded = std::string(target.size() - shown.size(), '0') + shown;
  std::size_t i = 0;
  while (i < target.size() && padded[i] == target[i]) ++i;
  if (i >= target.size()) return target;
  return target.substr(0, i + 1) + padded.substr(i + 1);
}

HintPose hintPose(int col, int row, float phase) {
  float p = row * 0.1f + col * 0.1f + phase;
  p -= std::floor(p);
  HintPose pose;
  pose.scale = std::sin(p * 3.141f) * 0.2f + 0.8f;
  float a = std::fabs(p - 0.5f);
  if ((col ^ row) & 1) a = -a;
  pose.rotation = a * 30.0f;
  return pose;
}

}  // namespace bottle
