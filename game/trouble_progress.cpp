#include "game/trouble_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/trouble_rules.h"

namespace trouble {

int64_t clearPoints(int n, int scoreMul1, int scoreMul2) {
  const int64_t m = static_cast<int64_t>(n) * scoreMul1;
  // m stays within 2^62 for any int inputs, so only the last factor needs a range check.
  const long double points = static_cast<long double>(m) * static_cast<long double>(m - 1) * scoreMul2;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (points >= static_cast<long double>(kMax)) return kMax;
  if (points <= -static_cast<long double>(kMax)) return -kMax;
  return m * (m - 1) * scoreMul2;
}

int addPoints(int score, int64_t points) {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  const int64_t bounded = std::clamp(points, kMin - kMax, kMax - kMin);
  return static_cast<int>(std::clamp(static_cast<int64_t>(score) + bounded, kMin, kMax));
}

bool spendBricks(int& bricksToNextLevel, int n) {
  bricksToNextLevel = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(bricksToNextLevel) - n,
                                                         std::numeric_limits<int>::min()));
  return bricksToNextLevel < 1;
}

double dropDelayForLevel(int level, const std::function<double(int)>& delayOf) {
  for (int i = level; i >= 1; --i) {
    const double delay = delayOf(i);
    if (delay > 0) return delay;
  }
  return delayOf(1);
}

std::string rollScoreText(const std::string& shown, const std::string& target) {
  const bool digits = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits || shown.size() > target.size()) return target;
  std::string laid(target.size(), '0');
  laid.replace(target.size() - shown.size(), shown.size(), shown);
  std::size_t i = 0;
  while (i < target.size() && laid[i] == target[i]) ++i;
  if (i >= target.size()) return target;
  return target.substr(0, i + 1) + laid.substr(i + 1, target.size() - i - 1);
}

float advanceWarningPhase(float phase, float dt) {
  const float rows = static_cast<float>(kFieldRows);
  float next = std::fmod(phase + std::max(dt, 0.0f) * kWarningSpeed, rows);
  if (!(next >= 0.0f) || next >= rows) next = 0.0f;  // NaN or a rounding up to the edge
  return next;
}

int warningRow(float phase) {
  return std::clamp(static_cast<int>(phase), 0, kFieldRows - 1);
}

FallStep fallToward(float y, float centreY, float dt) {
  FallStep step;
  step.y = y - dt * kFallSpeed;
  if (step.y <= centreY) {
    step.y = centreY;
    step.arrived = true;
  }
  return step;
}

}  // namespace trouble
