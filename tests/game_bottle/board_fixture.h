#pragma once

#include <string>
#include <vector>

#include "game/bottle_rules.h"

// Boards drawn as text, top row first, one character per cell:
//   . empty cell   R B G O V  normal bricks (tags 1..5)   X bomb (6)   J joker (7)   E "empty" brick (8)
//   h v k n  bonus bricks 0..3: clear the row, clear the column, clear every blue brick, do nothing
namespace bottle_test {

inline bottle::Rules originalRules() {
  bottle::Rules rules;
  rules.brickCount = 8;
  const int kinds[8] = {bottle::kNormal, bottle::kNormal, bottle::kNormal, bottle::kNormal,
                        bottle::kNormal, bottle::kBomb,   bottle::kJoker,  bottle::kEmpty};
  for (int t = 0; t < 8; ++t) rules.kind[t] = kinds[t];
  bottle::BonusRule row, column, killBlue, nothing;
  row.effect = bottle::BonusRule::KillRow;
  column.effect = bottle::BonusRule::KillColumn;
  killBlue.killAllTag = 2;
  rules.bonuses = {row, column, killBlue, nothing};
  return rules;
}

inline int tagOf(char c) {
  const std::string bricks = "RBGOVXJE";
  const std::string bonuses = "hvkn";
  if (auto i = bricks.find(c); i != std::string::npos) return static_cast<int>(i) + 1;
  if (auto i = bonuses.find(c); i != std::string::npos) return ~static_cast<int>(i);
  return 0;
}

inline bottle::TagGrid boardOf(const std::vector<std::string>& rowsTopFirst) {
  bottle::TagGrid grid;
  for (int i = 0; i < bottle::kRows && i < static_cast<int>(rowsTopFirst.size()); ++i) {
    const int row = bottle::kRows - 1 - i;
    const std::string& line = rowsTopFirst[i];
    for (int col = 0; col < bottle::kColumns && col < static_cast<int>(line.size()); ++col)
      grid.at(col, row) = tagOf(line[col]);
  }
  return grid;
}

}  // namespace bottle_test
