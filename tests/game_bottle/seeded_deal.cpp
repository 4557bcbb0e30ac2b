/*
 * Rebuilds the original game's deal in a test, without running the game. It reads the [game_orig]
 * brick chances and kinds from a game.ini, then draws every cell's tag with a Random on the given
 * seed. firstSmallGroup only reads the Dealt that dealOriginalGame returns, looking for a group a
 * test can click.
 */
#include "tests/game_bottle/seeded_deal.h"

#include <deque>
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "game/Random.h"
#include "game/bottle_draw.h"

namespace seeded_deal {

// Chances are read from index 1 upward. The first missing or non-positive chance ends the list, so
// brickCount counts only the leading run of positive chances. A brick with no function entry gets
// the kind for an empty function.
Dealt dealOriginalGame(const char* gameIniPath, uint32_t seed) {
  IniStore store;
  loadIniFile(gameIniPath, store);
  Dealt dealt;
  std::vector<int> chances;
  for (int i = 1; i <= bottle::kMaxBrickTypes; ++i) {
    const std::string* chance = store.find("game_orig", "chance", i);
    if (!chance || parseIniInt(chance->c_str()) <= 0) break;
    chances.push_back(parseIniInt(chance->c_str()));
    const std::string* brick = store.find("game_orig", "brick", i);
    const std::string* function = brick ? store.find(*brick, "function", 0) : nullptr;
    dealt.rules.kind[i - 1] = bottle::kindFromFunction(function ? *function : "");
  }
  dealt.rules.brickCount = static_cast<int>(chances.size());
  const std::string* deck = store.find("game_orig", "use_deck", 0);
  Random random(seed);
  std::deque<int> cards;
  // Cells are drawn with columns outer and rows inner, and all draws share one Random and one card
  // queue. Changing the order changes the deal. Tags are the drawn type plus 1.
  for (int col = 0; col < bottle::kColumns; ++col)
    for (int row = 0; row < bottle::kRows; ++row)
      dealt.grid.at(col, row) =
          1 + bottle::drawBrickType(random, cards, deck && parseIniInt(deck->c_str()) != 0, chances);
  return dealt;
}

// Skips plans whose source is not a group, or that clear 10 or more bricks. A group's columns
// include the cells that fade and the cells its kill steps remove. The group is rejected if any of
// those columns is one to avoid.
std::optional<Group> firstSmallGroup(const Dealt& dealt, const std::set<int>& avoidColumns) {
  for (int col = 0; col < bottle::kColumns; ++col)
    for (int row = 0; row < bottle::kRows; ++row)
      if (dealt.rules.kindOfTag(dealt.grid.at(col, row)) == bottle::kNormal) {
        const bottle::ClearPlan plan = bottle::planClear(dealt.grid, dealt.rules, {col, row});
        if (plan.source != bottle::ClearPlan::Group || plan.count >= 10) continue;
        Group group{{col, row}, plan.count, {}};
        for (const bottle::Cell& cell : plan.fading) group.columns.insert(cell.col);
        for (const bottle::KillStep& kill : plan.kills) group.columns.insert(kill.cell.col);
        bool clear = true;
        for (int used : group.columns) clear = clear && !avoidColumns.count(used);
        if (clear) return group;
      }
  return std::nullopt;
}

}  // namespace seeded_deal
