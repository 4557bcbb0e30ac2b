/*
 * Keeps the history of recent clears, matches combo patterns against its newest entries, and
 * places a combo's bonus brick using the layer's shared generator.
 */
#include "game/bottle_combos.h"

namespace bottle {

void recordClear(std::deque<HitComboEntry>& history, HitComboEntry entry) {
  history.push_back(entry);
  while (history.size() > kHistoryLength) history.pop_front();
}

bool historyMatches(const std::deque<HitComboEntry>& history, const HitComboDef& combo) {
  if (!combo.matchable || combo.pattern.empty() || history.size() < combo.pattern.size()) return false;
  // For example, a history of 5 entries and a pattern of 2 give offset 3, so entries 3 and 4 are
  // compared.
  const std::size_t offset = history.size() - combo.pattern.size();
  for (std::size_t i = 0; i < combo.pattern.size(); ++i)
    if (!(history[offset + i] == combo.pattern[i])) return false;
  return true;
}

std::optional<BonusDrop> drawBonusDrop(Random& random, const HitComboDef& combo, const TagGrid& grid) {
  if (combo.bonuses.empty()) return std::nullopt;
  int firstOpen = -1;
  // The first open column is found before any draw, so a full top row uses up no random numbers.
  for (int col = 0; col < kColumns && firstOpen < 0; ++col)
    if (grid.at(col, kRows - 1) == 0) firstOpen = col;
  if (firstOpen < 0) return std::nullopt;

  BonusDrop drop;
  drop.bonus = combo.bonuses[random.next(static_cast<unsigned>(combo.bonuses.size()))];
  drop.col = -1;
  for (int i = 0; i < kMaxDraws && drop.col < 0; ++i) {
    const int col = random.next(kColumns);
    if (grid.at(col, kRows - 1) == 0) drop.col = col;
  }
  // After kMaxDraws misses, the leftmost column with an open top cell is used.
  if (drop.col < 0) drop.col = firstOpen;
  drop.row = grid.landingRow(drop.col);
  return drop;
}

}  // namespace bottle
