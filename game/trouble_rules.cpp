/*
 * Works out what a clear on the trouble board removes, without changing the caller's board.
 * planResolve copies the board into a Simulation. Each kill is recorded in the ClearPlan as it
 * empties a cell of the copy, so the caller gets the full list of removals. Negative tags are
 * bonus bricks handled by planBonus, bombs blast chained 3 x 3 blocks, and normal bricks clear a
 * group of three or more that contains a straight run of three. The file also parses combo
 * patterns into per-row bitmasks and matches groups to them, moves bricks one row down per gravity
 * call, and fills the starting board until no group clears.
 */
#include "game/trouble_rules.h"

#include <algorithm>

namespace trouble {

std::vector<Cell> groupAt(const Board& board, const Rules& rules, Cell start, bool withJokers) {
  if (!onBoard(start.col, start.row)) return {};
  const int tag = board[start.col][start.row].tag;
  // Empty cells (0) and bonus bricks (negative) start no group.
  if (tag <= 0) return {};
  return ::board::findGroup<kColumns, kRows>(start, [&](int col, int row) {
    const CellState& cell = board[col][row];
    // Only settled (steady or waiting) cells join. With withJokers set, joker bricks join a group
    // of any tag.
    if (!(cell.steady || cell.waiting) || cell.tag <= 0) return false;
    return cell.tag == tag || (withJokers && rules.kindOfTag(cell.tag) == kJoker);
  });
}

bool hasStraightRun(const std::vector<Cell>& members) {
  auto has = [&](int col, int row) {
    return std::find(members.begin(), members.end(), Cell{col, row}) != members.end();
  };
  for (const Cell& m : members) {
    // Each member is tried as the left or bottom end of a run. (2, 4), (3, 4), (4, 4) succeeds,
    // while an L of three cells never does.
    if (has(m.col + 1, m.row) && has(m.col + 2, m.row)) return true;
    if (has(m.col, m.row + 1) && has(m.col, m.row + 2)) return true;
  }
  return false;
}

namespace {

// The board copy a plan is worked out on, recording the removals it makes.
class Simulation {
 public:
  Simulation(const Board& board, const Rules& rules, ClearPlan& plan) : board_(board), rules_(rules), plan_(plan) {}

  // Removes what stands in the cell: 0 for nothing, -1 for a bonus brick, else the brick's kind.
  int kill(Cell cell, bool points, bool particles, bool blast = false) {
    // The kill is recorded even off the board or on an empty or pinned cell, so the plan lists
    // every blasted square; only a non-zero return counts.
    plan_.kills.push_back({cell, points, particles, blast});
    if (!onBoard(cell.col, cell.row)) return 0;
    CellState& state = board_[cell.col][cell.row];
    // Pinned cells survive every blast.
    if (state.tag == 0 || state.pinned) return 0;
    const int tag = state.tag;
    state = CellState{};
    return tag < 0 ? -1 : rules_.kindOfTag(tag);
  }

  const CellState& at(int col, int row) const { return board_[col][row]; }

  // Blasts the 3 x 3 blocks of the pending bombs, last in first out; bombs inside join the list.
  void chainBombs(std::vector<Cell>& pending) {
    // Each push follows a kill that emptied a cell, so the loop ends. The starting bomb is caught
    // in its own block, which is pushed once more and then finds nothing left to blast.
    while (!pending.empty()) {
      const Cell bomb = pending.back();
      pending.pop_back();
      for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
          const Cell cell{bomb.col + dc, bomb.row + dr};
          const int killed = kill(cell, true, false, true);
          if (killed != 0) ++plan_.count;
          if (killed == kBomb) pending.push_back(cell);
        }
      }
    }
  }

 private:
  // The board is held by value, so the caller's board is never changed.
  Board board_;
  const Rules& rules_;
  ClearPlan& plan_;
};

void planBonus(Simulation& sim, const Rules& rules, Cell at, int tag, ClearPlan& plan) {
  plan.source = ClearPlan::Bonus;
  // Tag -1 maps to bonus 0 and -2 to bonus 1. An index past the list uses the default BonusRule.
  const std::size_t index = static_cast<std::size_t>(-1 - tag);
  const BonusRule rule = index < rules.bonuses.size() ? rules.bonuses[index] : BonusRule{};
  std::vector<Cell> pending;
  if (rule.killAll) {
    // The bonus brick itself counts as 1.
    plan.count = 1;
    sim.kill(at, true, true);
    if (rule.killAllTag == 0) return;
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kRows; ++row) {
        // The tag must match exactly; jokers of other tags stay.
        if (sim.at(col, row).tag != rule.killAllTag) continue;
        if (sim.kill({col, row}, true, true) != 0) ++plan.count;
      }
    }
    return;
  }
  // With no effect, only the bonus itself goes, and count stays 0.
  if (rule.effect == BonusRule::None) {
    sim.kill(at, true, true);
    return;
  }
  const bool row = rule.effect == BonusRule::KillRow;
  const int length = row ? kColumns : kRows;
  for (int i = 0; i < length; ++i) {
    // The line passes through the bonus, so it is removed and counted with the rest; bombs hit on
    // the line blast afterwards.
    const Cell cell = row ? Cell{i, at.row} : Cell{at.col, i};
    const int killed = sim.kill(cell, true, true);
    if (killed != 0) ++plan.count;
    if (killed == kBomb) pending.push_back(cell);
  }
  sim.chainBombs(pending);
}

}  // namespace

ClearPlan planResolve(const Board& board, const Rules& rules, Cell at, bool instant, bool withJokers) {
  ClearPlan plan;
  if (!onBoard(at.col, at.row)) return plan;
  const CellState& start = board[at.col][at.row];
  // An empty or pinned start gives an empty plan with count 0.
  if (start.tag == 0 || start.pinned) return plan;
  plan.tag = start.tag;
  Simulation sim(board, rules, plan);
  if (start.tag < 0) {
    planBonus(sim, rules, at, start.tag, plan);
    return plan;
  }
  switch (rules.kindOfTag(start.tag)) {
    case kBomb: {
      plan.source = ClearPlan::Bomb;
      std::vector<Cell> pending{at};
      sim.chainBombs(pending);
      return plan;
    }
    case kNormal: {
      std::vector<Cell> members = groupAt(board, rules, at, withJokers);
      // Five cells in a plus shape pass because of their middle row, while a 2 x 2 square of four
      // fails.
      if (members.size() < 3 || !hasStraightRun(members)) return plan;
      plan.source = ClearPlan::Group;
      plan.count = static_cast<int>(members.size());
      // Without instant, the plan names the group but lists no kills.
      if (instant) {
        for (const Cell& member : members) sim.kill(member, false, false);
      }
      plan.group = std::move(members);
      return plan;
    }
    default:  // jokers and "empty" bricks clear nothing by themselves
      return plan;
  }
}

ComboShape parseComboShape(const std::vector<std::string>& patterns) {
  ComboShape shape;
  for (const std::string& line : patterns) {
    unsigned bits = 0;
    // A mask holds as many columns as an unsigned has bits; wider lines cannot match a 7-column board anyway.
    for (std::size_t i = 0; i < line.size() && i < 32; ++i) {
      if (line[i] != 'X') continue;
      // Bit i stands for column offset i from the shape's left edge.
      bits |= 1u << i;
      ++shape.count;
    }
    // A line without any 'X' still adds a mask, so later lines keep their row offset.
    shape.rows.push_back(bits);
  }
  return shape;
}

bool matchesShape(const std::vector<Cell>& members, const ComboShape& shape) {
  // The group must have exactly as many cells as the shape.
  if (members.empty() || static_cast<int>(members.size()) != shape.count) return false;
  int minCol = members[0].col, minRow = members[0].row;
  for (const Cell& m : members) {
    minCol = std::min(minCol, m.col);
    minRow = std::min(minRow, m.row);
  }
  // Members are placed relative to their lowest row and leftmost column. (3, 2), (4, 2), (3, 3)
  // fits the rows {0b11, 0b01}.
  for (const Cell& m : members) {
    const std::size_t row = static_cast<std::size_t>(m.row - minRow);
    const int bit = m.col - minCol;
    if (row >= shape.rows.size() || bit >= 32 || !(shape.rows[row] & (1u << bit))) return false;
  }
  return true;
}

GravityResult applyGravity(Board& board) {
  GravityResult result;
  for (int col = 0; col < kColumns; ++col) {
    // Row 0 never falls. Scanning upward, each brick moves at most one row a call, and its moved
    // copy is not steady, so it is skipped until marked steady again.
    for (int row = 1; row < kRows; ++row) {
      CellState& cell = board[col][row];
      if (cell.tag == 0 || !cell.steady) continue;
      CellState& below = board[col][row - 1];
      if (below.tag == 0) {
        below = cell;
        below.steady = false;  // the sprite still stands a cell higher and has to fall
        cell = CellState{};
        result.moved.push_back({col, row});
      } else if (row == kSpawnRow) {
        result.spawnRowResting = true;
      } else if (row == kFieldRows - 1 && result.firstFullColumn < 0) {
        result.firstFullColumn = col;
      }
    }
  }
  return result;
}

std::vector<int> fillInitialBoard(Board& board, const Rules& rules, const std::function<int()>& drawType,
                                  int maxPasses) {
  // Only the bottom five rows are filled.
  constexpr int kFilledRows = 5;
  std::vector<int> cleared;
  for (int pass = 0; pass < maxPasses; ++pass) {
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kFilledRows; ++row) {
        if (board[col][row].tag != 0) continue;
        const int type = drawType();
        // When no type can be drawn, filling stops and the clears made so far are returned.
        if (type < 0) return cleared;
        // The tag is type + 1, so tag 0 keeps meaning empty; the new brick is steady at once.
        board[col][row] = CellState{type + 1, true, false};
      }
    }
    bool changed = false;
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kFilledRows; ++row) {
        const int tag = board[col][row].tag;
        if (tag <= 0 || rules.kindOfTag(tag) != kNormal) continue;
        // The plan is made with jokers and instant set, so its kills cover the whole group.
        const ClearPlan plan = planResolve(board, rules, {col, row}, true, true);
        if (plan.count == 0) continue;
        changed = true;
        cleared.push_back(tag);
        // The real board is emptied at the planned cells, and the next pass refills the holes;
        // maxPasses bounds these rounds.
        for (const KillStep& step : plan.kills) board[step.cell.col][step.cell.row] = CellState{};
      }
    }
    // A pass that clears nothing ends the fill early.
    if (!changed) break;
  }
  return cleared;
}

}  // namespace trouble
