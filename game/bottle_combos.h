#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/xfer/VirtualBase.h"
#include "game/Random.h"
#include "game/bottle_rules.h"
#include "game/point_bonus.h"

// Hit combos (a run of cleared groups that drops a bonus brick) and point bonuses (a sprite over a cell that
// pays when the cell is cleared) of the bottle modes.
namespace bottle {

// Most cleared groups the history remembers.
constexpr std::size_t kHistoryLength = 10;
// Draws of a random cell or column before giving up.
constexpr int kMaxDraws = 1000;

// One cleared group: the brick type's tag and the group size.
struct HitComboEntry {
  int brickTag = 0;
  int count = 0;
  HitComboEntry() = default;
  HitComboEntry(int tag, int size) : brickTag(tag), count(size) {}
  bool operator==(const HitComboEntry&) const = default;
  void xfer(core::xfer::VirtualBase& transfer) { transfer.XferInt(brickTag).XferInt(count); }
};

struct HitComboDef {
  std::vector<HitComboEntry> pattern;
  std::vector<int> bonuses;  // indexes into the layer's bonus sections
  // False when a step names a brick section the game does not have: such a combo never matches.
  bool matchable = true;
};

using board::PointBonusDef;
using board::earnedPointBonus;

// Appends a cleared group, forgetting the oldest beyond kHistoryLength.
void recordClear(std::deque<HitComboEntry>& history, HitComboEntry entry);

// The last entries of the history equal the pattern, entry by entry.
bool historyMatches(const std::deque<HitComboEntry>& history, const HitComboDef& combo);

struct BonusDrop {
  int bonus = 0;  // bonus section index
  int col = 0;
  int row = 0;    // the lowest empty cell of the column
};

// Where the combo's bonus brick goes: one of its bonuses by next(count), then columns by next(8) until one has
// an empty top cell. Nothing (and no draw) when the combo names no bonus or every top cell is filled.
std::optional<BonusDrop> drawBonusDrop(Random& random, const HitComboDef& combo, const TagGrid& grid);

// Draws cells as next(8), next(9) until `free(col, row)` holds, at most kMaxDraws times; nothing when all fail.
template <class Free>
std::optional<Cell> drawPointBonusCell(Random& random, Free&& free) {
  for (int i = 0; i < kMaxDraws; ++i) {
    const int col = random.next(kColumns);
    const int row = random.next(kRows);
    if (free(col, row)) return Cell{col, row};
  }
  return std::nullopt;
}

}  // namespace bottle
