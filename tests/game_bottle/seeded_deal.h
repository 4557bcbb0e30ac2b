#pragma once
// The board the original bottle game deals from a seed (BRELLOQUIN_SEED), worked out from the shipped rules,
// and a group on it that a double click clears: what the programs that play the real game click.

#include <cstdint>
#include <optional>
#include <set>

#include "game/bottle_rules.h"

namespace seeded_deal {

struct Dealt {
  bottle::TagGrid grid;
  bottle::Rules rules;
};

// The [game_orig] deal of the game.ini at that path.
Dealt dealOriginalGame(const char* gameIniPath, uint32_t seed);

struct Group {
  bottle::Cell cell;
  int bricks = 0;
  std::set<int> columns;  // the columns its clear empties cells in
};
// The first group of normal bricks (columns outer, rows inner) of fewer than 10 bricks, none of them in the
// columns to avoid (there a clear lets the bricks above fall); none when the deal has none.
std::optional<Group> firstSmallGroup(const Dealt& dealt, const std::set<int>& avoidColumns = {});

}  // namespace seeded_deal
