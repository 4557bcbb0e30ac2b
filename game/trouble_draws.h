#pragma once

#include <array>
#include <optional>

#include "game/trouble_rules.h"

// Every random choice of the trouble mode, over any generator with next(n) giving 0 .. n-1 (the layer's Random;
// tests script the draws). Each keeps the draw order of the mode, and none draws from an empty range or loops
// without end: where nothing qualifies, nothing is chosen.
namespace trouble {

// Most cell draws a point bonus makes before it gives up.
constexpr int kPointBonusDraws = 1000;
// Most column draws a combo's bonus brick makes before it takes the first free column.
constexpr int kBonusColumnDraws = 1000;

// A type index by weight; -1 when no type has a weight.
template <class Rng>
int drawBrickType(Rng& rng, const Rules& rules) {
  int total = 0;
  for (int t = 0; t < rules.brickCount; ++t) total += rules.chance[t];
  if (total <= 0) return -1;
  int r = static_cast<int>(rng.next(static_cast<unsigned>(total)));
  for (int t = 0; t < rules.brickCount; ++t) {
    if (r < rules.chance[t]) return t;
    r -= rules.chance[t];
  }
  return rules.brickCount - 1;
}

// The column a new brick drops into: one draw, then the columns after it in turn (wrapping) until one has an
// empty spawn cell; -1 when all are full.
template <class Rng>
int chooseDropColumn(Rng& rng, const std::array<bool, kColumns>& spawnEmpty) {
  int col = static_cast<int>(rng.next(kColumns));
  for (int tries = 0; tries < kColumns; ++tries) {
    col = (col + 1) % kColumns;
    if (spawnEmpty[col]) return col;
  }
  return -1;
}

// Where a hit combo's bonus brick comes in: which of the combo's bonuses (a position in its list) and the
// column (its row 9 must be empty). Nothing when the combo has no bonus or every row-9 cell is filled.
struct BonusDrop {
  int slot = -1;
  int col = -1;
};
template <class Rng>
std::optional<BonusDrop> chooseBonusDrop(Rng& rng, int bonusCount, const std::array<bool, kColumns>& rowNineEmpty) {
  int firstFree = -1;
  for (int c = 0; c < kColumns && firstFree < 0; ++c) {
    if (rowNineEmpty[c]) firstFree = c;
  }
  if (bonusCount <= 0 || firstFree < 0) return std::nullopt;
  BonusDrop drop;
  drop.slot = static_cast<int>(rng.next(static_cast<unsigned>(bonusCount)));
  for (int tries = 0; tries < kBonusColumnDraws; ++tries) {
    const int col = static_cast<int>(rng.next(kColumns));
    if (rowNineEmpty[col]) {
      drop.col = col;
      return drop;
    }
  }
  drop.col = firstFree;
  return drop;
}

// The cell a point bonus lies on: cells drawn (column, then row) until accept(col, row) takes one; nothing
// after kPointBonusDraws refusals.
template <class Rng, class Accept>
std::optional<Cell> choosePointBonusCell(Rng& rng, Accept&& accept) {
  for (int tries = 0; tries < kPointBonusDraws; ++tries) {
    const int col = static_cast<int>(rng.next(kColumns));
    const int row = static_cast<int>(rng.next(kRows));
    if (accept(col, row)) return Cell{col, row};
  }
  return std::nullopt;
}

// A combo to offer: the shape drawn from shapeCounts (each shape's brick count), then the first normal type
// after a drawn one (wrapping) with more settled bricks on the board than the shape needs. Nothing when there
// are no shapes or types, or no type qualifies.
struct ComboOffer {
  int shape = -1;
  int brickType = -1;
};
template <class Rng, class ShapeCounts>
std::optional<ComboOffer> chooseComboOffer(Rng& rng, const ShapeCounts& shapeCounts, const Rules& rules,
                                           const std::array<int, kMaxBrickTypes>& settledCount) {
  const int shapes = static_cast<int>(shapeCounts.size());
  if (shapes == 0 || rules.brickCount <= 0) return std::nullopt;
  ComboOffer offer;
  offer.shape = static_cast<int>(rng.next(static_cast<unsigned>(shapes)));
  int type = static_cast<int>(rng.next(static_cast<unsigned>(rules.brickCount)));
  for (int tries = 0; tries < rules.brickCount; ++tries) {
    type = (type + 1) % rules.brickCount;
    if (rules.kind[type] == kNormal && settledCount[type] > shapeCounts[offer.shape]) {
      offer.brickType = type;
      return offer;
    }
  }
  return std::nullopt;
}

}  // namespace trouble
