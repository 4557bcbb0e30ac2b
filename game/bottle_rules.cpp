/*
 * Works out bottle-board clears on plain tag grids. groupOf wraps the shared flood fill, and
 * clearableAt tests one cell. swapMakesGroup and isBoardStuck build on clearableAt, while
 * planClear simulates a double tap on its own copy of the grid. planClear removes bricks as it
 * goes, so bomb chains see cells that are already emptied. Nothing here changes the caller's grid.
 */
#include "game/bottle_rules.h"

namespace bottle {

std::vector<Cell> groupOf(const TagGrid& grid, const Rules& rules, Cell start, int tag, std::size_t limit) {
  return board::findGroup<kColumns, kRows>(
      start,
      [&](int col, int row) {
        const int here = grid.at(col, row);
        // The test here >= 1 keeps out empty cells and bonus bricks, whose tags are negative.
        return here >= 1 && (here == tag || rules.kindOfTag(here) == kJoker);
      },
      limit);
}

int clearableAt(const TagGrid& grid, const Rules& rules, Cell cell) {
  if (!TagGrid::contains(cell)) return 0;
  const int tag = grid.at(cell);
  if (tag == 0) return 0;
  if (tag < 0) return 1;
  switch (rules.kindOfTag(tag)) {
    case kNormal:
      // The search stops at three members, so the result is only 3 or 0, never the group's full
      // size.
      return groupOf(grid, rules, cell, tag, kGroupMinimum).size() >= kGroupMinimum ? kGroupMinimum : 0;
    case kBomb:
      return 1;
    case kJoker:
      // A joker tries each normal type in turn, because it can join a group of any of them.
      for (int t = 0; t < rules.brickCount; ++t) {
        if (rules.kind[t] != kNormal) continue;
        if (groupOf(grid, rules, cell, t + 1, kGroupMinimum).size() >= kGroupMinimum) return kGroupMinimum;
      }
      return 0;
    default:
      return 0;
  }
}

bool swapMakesGroup(const TagGrid& grid, const Rules& rules, Cell a, Cell b) {
  if (!TagGrid::contains(a) || !TagGrid::contains(b)) return false;
  const int tagA = grid.at(a);
  const int tagB = grid.at(b);
  if (tagA == 0 || tagB == 0) return false;
  if (rules.kindOfTag(tagA) == kEmpty || rules.kindOfTag(tagB) == kEmpty) return false;
  TagGrid swapped = grid;
  swapped.exchange(a, b);
  return clearableAt(swapped, rules, a) >= kGroupMinimum || clearableAt(swapped, rules, b) >= kGroupMinimum;
}

bool isBoardStuck(const TagGrid& grid, const Rules& rules) {
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row)
      if (grid.at(col, row) != 0 && clearableAt(grid, rules, {col, row}) != 0) return false;
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row)
      if (grid.at(col, row) == 0) return false;
  // Each pair of neighbours is tried once, from its right or upper member.
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      if (col > 0 && swapMakesGroup(grid, rules, {col - 1, row}, {col, row})) return false;
      if (row > 0 && swapMakesGroup(grid, rules, {col, row - 1}, {col, row})) return false;
    }
  }
  return true;
}

namespace {

// Removes the brick of a cell on the working copy and says what it was: 0 nothing, -1 a bonus brick, else the
// kind of its type.
int killOnCopy(TagGrid& grid, const Rules& rules, Cell cell) {
  if (!TagGrid::contains(cell)) return 0;
  const int tag = grid.at(cell);
  if (tag == 0) return 0;
  grid.at(cell) = 0;
  return tag < 0 ? -1 : rules.kindOfTag(tag);
}

// Each bomb taken from pending blasts its 3 x 3 square. A bomb killed in that square is pushed and
// blasts later, and cells already emptied add nothing to count. All nine cells are recorded,
// including cells off the board and empty ones.
void runBombChain(TagGrid& grid, const Rules& rules, std::vector<Cell>& pending, ClearPlan& plan) {
  while (!pending.empty()) {
    const Cell centre = pending.back();
    pending.pop_back();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const Cell cell{centre.col + dx, centre.row + dy};
        const int killed = killOnCopy(grid, rules, cell);
        if (killed != 0) ++plan.count;
        if (killed == kBomb) pending.push_back(cell);
        plan.kills.push_back({cell, false, true});
      }
    }
  }
}

}  // namespace

// The grid is taken by value, so each kill clears this copy and overlapping blasts count each
// brick only once.
ClearPlan planClear(TagGrid grid, const Rules& rules, Cell cell) {
  ClearPlan plan;
  if (!TagGrid::contains(cell)) return plan;
  const int tag = grid.at(cell);
  plan.tag = tag;
  if (tag == 0) return plan;
  std::vector<Cell> pending;

  if (tag < 0) {
    plan.source = ClearPlan::Bonus;
    // ~tag gives back the bonus section: tag -1 gives index 0 and tag -3 gives index 2. An index
    // past the known sections acts as a bonus with no effect.
    const std::size_t index = static_cast<std::size_t>(~tag);
    const BonusRule rule = index < rules.bonuses.size() ? rules.bonuses[index] : BonusRule{};
    // The colour clear counts the bonus itself plus every brick of the named type. Bombs it
    // removes are never pushed, so they do not explode.
    if (rule.killAllTag > 0) {
      plan.count = 1;
      killOnCopy(grid, rules, cell);
      plan.kills.push_back({cell, true, false});
      for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
          if (grid.at(col, row) != rule.killAllTag) continue;
          killOnCopy(grid, rules, {col, row});
          plan.kills.push_back({{col, row}, true, false});
          ++plan.count;
        }
      }
    } else if (rule.effect != BonusRule::None) {
      // A row or column clear kills every cell of the line, including the bonus itself, and any
      // bomb it hits starts a chain.
      const bool row = rule.effect == BonusRule::KillRow;
      const int length = row ? kColumns : kRows;
      for (int i = 0; i < length; ++i) {
        const Cell target = row ? Cell{i, cell.row} : Cell{cell.col, i};
        const int killed = killOnCopy(grid, rules, target);
        plan.kills.push_back({target, true, false});
        if (killed != 0) ++plan.count;
        if (killed == kBomb) pending.push_back(target);
      }
    } else {
      // A bonus with no effect only removes itself, and count stays 0.
      killOnCopy(grid, rules, cell);
      plan.kills.push_back({cell, true, false});
    }
  } else {
    switch (rules.kindOfTag(tag)) {
      case kNormal: {
        std::vector<Cell> group = groupOf(grid, rules, cell, tag);
        // A group smaller than three gives an empty plan: source stays Nothing and refill stays
        // false.
        if (group.size() < kGroupMinimum) return plan;
        plan.source = ClearPlan::Group;
        plan.count = static_cast<int>(group.size());
        plan.fading = std::move(group);
        break;
      }
      case kBomb:
        plan.source = ClearPlan::Bomb;
        // The tapped bomb is the first centre, so it dies in its own blast and adds to count.
        pending.push_back(cell);
        break;
      default:
        return plan;
    }
  }

  runBombChain(grid, rules, pending, plan);
  plan.refill = true;
  return plan;
}

}  // namespace bottle
