/*
 * Reads the numbered point bonus sections and picks the first one that a clear earns.
 */
#include "game/point_bonus.h"

#include "app/ini_store.h"
#include "game/ini_lookup.h"

namespace board {

std::vector<PointBonusDef> readPointBonuses() {
  std::vector<PointBonusDef> bonuses;
  for (int n = 0;; ++n) {
    const std::string section = "pointbonus" + std::to_string(n);
    // Numbering stops at the first gap: without pointbonus2, pointbonus3 is never read.
    if (!iniHas(section, "image", 0)) break;
    bonuses.push_back({getIniInt(section.c_str(), "bricks", 0, 0), iniText(section, "image", 0), section,
                       getIniInt(section.c_str(), "time", 0, 0)});
  }
  return bonuses;
}

const PointBonusDef* earnedPointBonus(const std::vector<PointBonusDef>& bonuses, int bricks) {
  // The list is not sorted, so order decides. With bricks {10, 5}, a clear of 12 earns the first
  // and a clear of 7 the second.
  for (const PointBonusDef& bonus : bonuses)
    if (bonus.bricks <= bricks) return &bonus;
  return nullptr;
}

}  // namespace board
