#pragma once

#include <string>
#include <vector>

#include "game/board_grid.h"
#include "game/brick_kind.h"

// The board rules of the bottle modes as plain functions over the bricks' tags, so they run without sprites:
// group search, swap legality, the clears a double tap sets off and the stuck-board test. LevelLayer keeps
// sprites in its cells and turns the results into actions.
namespace bottle {

constexpr int kColumns = 8;
constexpr int kRows = 9;
constexpr int kMaxBrickTypes = 10;
constexpr float kCellSize = 80.0f;
// Groups of this many bricks of one colour can be cleared.
constexpr int kGroupMinimum = 3;

// A cell's content: 0 empty, t + 1 a brick of type t, ~b (below 0) a bonus brick of bonus section b.
using TagGrid = board::Grid<int, kColumns, kRows>;
using board::Cell;

using board::BrickKind;
using enum board::BrickKind;
using board::kindFromFunction;

struct BonusRule {
  enum Effect { None, KillRow, KillColumn };
  // Tag of the brick type whose bricks all die ("kill_all"), 0 when none names a type of the game.
  int killAllTag = 0;
  Effect effect = None;
};

// What the clears need to know about the game's brick types and bonus sections.
struct Rules {
  int brickCount = 0;
  int kind[kMaxBrickTypes] = {};
  std::vector<BonusRule> bonuses;

  // Kind of a brick type tag (1..brickCount); 0 for anything else.
  int kindOfTag(int tag) const { return tag >= 1 && tag <= brickCount ? kind[tag - 1] : 0; }
};

// The flood fill of a normal group from (col, row) for bricks of `tag`: a cell joins when it holds a brick of
// that tag or a joker; bonus bricks never join. Stops at `limit` members when limit > 0.
std::vector<Cell> groupOf(const TagGrid& grid, const Rules& rules, Cell start, int tag, std::size_t limit = 0);

// The trial that changes nothing: 3 when a clearable group of at least three is at the cell (for a joker: with
// any normal type), 1 for a bomb or a bonus brick, 0 otherwise.
int clearableAt(const TagGrid& grid, const Rules& rules, Cell cell);

// Whether exchanging two occupied cells gives a group of three at either of them. An "empty" brick is never a
// swap partner; a bonus brick may be one.
bool swapMakesGroup(const TagGrid& grid, const Rules& rules, Cell a, Cell b);

// No tappable group, bomb or bonus brick, no empty cell, and no swap of neighbours that makes a group.
bool isBoardStuck(const TagGrid& grid, const Rules& rules);

// One brick removal of a clear, in the order the clear makes them. Cells off the board and empty cells are
// part of bomb blasts and kill nothing; the effect of the blast still shows there.
struct KillStep {
  Cell cell;
  bool withParticles = true;  // the brick's own effects (false in blasts, which show the blast effect instead)
  bool blastEffect = false;   // the bomb blast effect at this cell
};

struct ClearPlan {
  enum Source { Nothing, Group, Bomb, Bonus };
  Source source = Nothing;
  int tag = 0;                   // the tapped brick's tag
  std::vector<Cell> fading;      // normal group members in the order found; they fade and die later
  std::vector<KillStep> kills;   // bricks removed at once
  int count = 0;                 // bricks removed or set to fade (the points of the clear)
  bool refill = false;           // the board must settle afterwards
};

// What a double tap at the cell clears, worked out on a copy of the board: normal groups of three or more
// (jokers join), bombs and their chains, and the colour, row and column clears of bonus bricks.
ClearPlan planClear(TagGrid grid, const Rules& rules, Cell cell);

}  // namespace bottle
