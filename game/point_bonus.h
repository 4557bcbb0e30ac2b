#pragma once

#include <string>
#include <vector>

namespace board {

// One "pointbonus%d" section: the smallest clear that earns it, its image, its section and its lifetime.
struct PointBonusDef {
  int bricks = 0;
  std::string image;
  std::string section;
  int time = 0;
};

// The sections pointbonus0, pointbonus1, ... of game.ini, up to the first without an image.
std::vector<PointBonusDef> readPointBonuses();

// The first point bonus in list order that a clear of `bricks` earns, or null.
const PointBonusDef* earnedPointBonus(const std::vector<PointBonusDef>& bonuses, int bricks);

}  // namespace board
