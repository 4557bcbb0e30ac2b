#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/board_grid.h"
#include "game/brick_kind.h"

// The board rules of the trouble mode as plain functions over the bricks' tags, so they run without sprites:
// the group rule (a straight run of three), the clears a tap or a settled group sets off (groups, bombs and
// their chains, bonus bricks), hit-combo shapes, gravity and the initial fill. LevelPuzzleTrouble keeps
// sprites in its cells, describes them to these functions and turns the results into actions.
namespace trouble {

constexpr int kColumns = 7;
constexpr int kRows = 11;         // rows 0-9 are the field, row 10 the spawn row
constexpr int kFieldRows = 10;
constexpr int kSpawnRow = 10;
constexpr int kMaxBrickTypes = 10;
constexpr int kPoolSize = kColumns * kRows;  // bricks made per type: a type can never run out
constexpr float kCellWidth = 90.0f;
constexpr float kCellHeight = 72.0f;
constexpr float kBoardLeft = 5.0f;

inline float cellCentreX(int col) { return col * kCellWidth + kBoardLeft + kCellWidth / 2; }
inline float cellCentreY(int row) { return row * kCellHeight + kCellHeight / 2; }

using board::Cell;

inline bool onBoard(int col, int row) { return col >= 0 && col < kColumns && row >= 0 && row < kRows; }

using board::BrickKind;
using enum board::BrickKind;
using board::kindFromFunction;

// What a cell holds, as far as the rules care.
struct CellState {
  int tag = 0;          // 0 empty, t + 1 a brick of type t, -1 - b a bonus brick of bonus section b
  bool steady = false;  // no running action, not dying, not under the finger, exactly at its centre height
  bool pinned = false;  // the held or the target brick of a drag: nothing kills or moves it
  // Like steady, but running an action that is not its clear (a new brick's wait in the spawn row): it joins
  // groups, yet neither moves down nor ends the game.
  bool waiting = false;
};

using Board = std::array<std::array<CellState, kRows>, kColumns>;

struct BonusRule {
  enum Effect { None, KillRow, KillColumn };
  bool killAll = false;  // the section has "kill_all"
  int killAllTag = 0;    // the type tag it names; 0 when it names no brick type of the game
  Effect effect = None;  // "effect", used only without "kill_all"
};

// What the clears need to know about the game's brick types and bonus sections.
struct Rules {
  int brickCount = 0;
  std::array<int, kMaxBrickTypes> kind{};
  std::array<int, kMaxBrickTypes> chance{};
  std::vector<BonusRule> bonuses;

  // Kind of a brick type tag (1..brickCount); 0 for anything else.
  int kindOfTag(int tag) const { return tag >= 1 && tag <= brickCount ? kind[tag - 1] : 0; }
};

// The cells of a normal group from start, in the order a depth-first search finds them (neighbours pushed
// left, right, below, above): steady or waiting bricks of the start's tag, and with withJokers such jokers too.
std::vector<Cell> groupAt(const Board& board, const Rules& rules, Cell start, bool withJokers);

// Whether some member has two more members directly to its right or directly above it.
bool hasStraightRun(const std::vector<Cell>& members);

// One brick removal of a clear, in the order the clear makes them.
struct KillStep {
  Cell cell;
  bool points = true;     // pay a point bonus lying there; the brick's goal flight
  bool particles = true;  // the brick's own effects
  bool blast = false;     // the bomb blast effect at this cell (also off the board)
};

struct ClearPlan {
  enum Source { Nothing, Group, Bomb, Bonus };
  Source source = Nothing;
  int tag = 0;                  // the resolved brick's tag
  std::vector<Cell> group;      // members of a cleared normal group in the order found
  std::vector<KillStep> kills;  // removals made at once, in order
  int count = 0;                // bricks cleared
};

// What resolving the brick at a cell clears, worked out on a copy of the board. A normal group needs three
// or more members with a straight run; with instant its members are removed silently (kills without points
// or particles), otherwise they are left to fade (group only). Bombs blast the 3 x 3 block around them and
// chain into every bomb inside it, last found first. Bonus bricks clear their colour, row or column.
ClearPlan planResolve(const Board& board, const Rules& rules, Cell at, bool instant, bool withJokers);

// A hit-combo shape: row 0 is the bottom row; bit c of a row is column c from the shape's left edge.
struct ComboShape {
  std::vector<unsigned> rows;
  int count = 0;
  std::vector<int> bonuses;  // indexes into the layer's bonus sections
};

// The shape of "pattern"(1), (2), ... lines: 'X' is a brick, anything else a gap.
ComboShape parseComboShape(const std::vector<std::string>& patterns);

// Whether a group has exactly the shape (same size, every member on a set bit, measured from the group's
// smallest column and row).
bool matchesShape(const std::vector<Cell>& members, const ComboShape& shape);

// One frame of gravity over columns 0-6, rows 1-10 bottom up: a steady brick over an empty cell moves down one
// cell (its sprite then falls). A steady brick resting on a brick in the spawn row ends the game; one resting
// in row 9 makes its column full.
struct GravityResult {
  std::vector<Cell> moved;  // cells whose brick moved one row down, in order
  bool spawnRowResting = false;
  int firstFullColumn = -1;
};
GravityResult applyGravity(Board& board);

// The lower five rows filled from draws, and groups that can clear removed, pass after pass until a pass
// changes nothing (at most maxPasses). drawType gives a type index. The tags of the groups removed come back
// in order (their samples play as for any clear).
std::vector<int> fillInitialBoard(Board& board, const Rules& rules, const std::function<int()>& drawType,
                                  int maxPasses = 1000);

}  // namespace trouble
