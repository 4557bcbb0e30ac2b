#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/xfer/VirtualBase.h"
#include "game/Random.h"
#include "game/bottle_combos.h"
#include "game/bottle_rules.h"

// The one-step undo of the bottle modes: the level state in the serialization library's block format
// (no tags, versions or debug texts), in memory only.
namespace bottle {

// Room for a snapshot of the shipped rules; a larger one (a big deck) gets a larger buffer.
constexpr std::size_t kUndoBufferSize = 4720;
// Largest buffer tried before the undo is given up for that move.
constexpr std::size_t kMaxUndoBufferSize = std::size_t{16} << 20;

struct PointBonusState {
  std::string section;
  int col = 0;
  int row = 0;
  float time = 0.0f;  // seconds it still lives
};

struct Snapshot {
  std::string section;
  int score = 0;
  std::deque<HitComboEntry> history;
  int level = 1;
  int quota[kMaxBrickTypes] = {};
  int initialQuota[kMaxBrickTypes] = {};
  Random random;
  std::deque<int> deck;
  int tags[kRows][kColumns] = {};  // rows outer, as transferred; 0 empty, t + 1 a brick, ~b a bonus brick
  std::vector<PointBonusState> pointBonuses;  // in cell order, rows outer

  // Version 1; the point bonuses end with an empty section text. Loading stops reading point bonuses at the
  // first transfer error.
  void xfer(core::xfer::VirtualBase& transfer);
};

// The snapshot's bytes; empty when it does not fit even kMaxUndoBufferSize.
std::vector<uint8_t> saveSnapshot(Snapshot& snapshot);

// Reads a snapshot; false (and `out` not to be used) when the bytes are damaged.
bool loadSnapshot(const uint8_t* data, std::size_t size, Snapshot& out);

// Whether a loaded snapshot can be put on a board of this game: brick tags of its types, bonus tags of its
// bonus sections, deck cards of its types, point bonuses on the board.
bool snapshotFitsGame(const Snapshot& snapshot, int brickCount, std::size_t bonusSectionCount);

}  // namespace bottle
