/*
 * Stateless arithmetic for the bottle modes: levelQuotas fills a kMaxBrickTypes quota array that
 * the progress, won and goal tests then read, and hintPose stands apart from them.
 */
#include "game/bottle_scoring.h"

#include <algorithm>
#include <cmath>

namespace bottle {

void levelQuotas(const Rules& rules, int bricksToComplete, int bricksPerLevel, int level, int quota[kMaxBrickTypes]) {
  int normalCount = 0;
  for (int t = 0; t < rules.brickCount; ++t)
    if (rules.kind[t] == kNormal) ++normalCount;
  for (int t = 0; t < kMaxBrickTypes; ++t)
    quota[t] = t < rules.brickCount && rules.kind[t] == kNormal ? bricksToComplete / normalCount : 0;
  if (normalCount == 0) return;
  int cursor = -1;
  // Extras go round-robin over the normal types: with normal types 0 and 2, level 4 adds to 0,
  // then 2, then 0.
  for (int l = 2; l <= level; ++l) {
    do {
      cursor = (cursor + 1) % rules.brickCount;
    } while (rules.kind[cursor] != kNormal);
    quota[cursor] += bricksPerLevel;
  }
}

int progressPercent(int initialQuota, int quota) {
  if (initialQuota <= 0) return quota <= 0 ? 100 : 0;
  // The product is 64-bit. Initial 12 with quota 3 gives 75, and a won level's -1 quota gives 108,
  // which is clamped to 100.
  const long long percent = (static_cast<long long>(initialQuota) - quota) * 100 / initialQuota;
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

bool allQuotasMet(const int quota[kMaxBrickTypes]) {
  for (int t = 0; t < kMaxBrickTypes; ++t)
    if (quota[t] != 0) return false;
  return true;
}

bool hasGoal(const int initialQuota[kMaxBrickTypes]) {
  for (int t = 0; t < kMaxBrickTypes; ++t)
    if (initialQuota[t] > 0) return true;
  return false;
}

HintPose hintPose(int col, int row, float phase) {
  float p = row * 0.1f + col * 0.1f + phase;
  p -= std::floor(p);
  HintPose pose;
  pose.scale = std::sin(p * 3.141f) * 0.2f + 0.8f;
  float a = std::fabs(p - 0.5f);
  // Checkerboard parity flips the direction of the rock.
  if ((col ^ row) & 1) a = -a;
  pose.rotation = a * 30.0f;
  return pose;
}

}  // namespace bottle
