#pragma once
// The puzzle level record: what a level file holds and what the puzzle layer plays or edits.

#include <cstdint>

inline constexpr int kPuzzleColumns = 8;
inline constexpr int kPuzzleRows = 9;
inline constexpr float kPuzzleSquare = 80.0f;  // layer units per square

// Stone kinds by their position in the level file's alphabet.
inline constexpr const char kStoneAlphabet[] = "01234567.#ABCDEF";
inline constexpr int kStoneKinds = 16;
inline constexpr int kKindEmpty = 8;          // '.'
inline constexpr int kKindFixed = 9;          // '#'
inline constexpr int kKindFirstChanging = 10; // 'A'
inline constexpr int kChangingKinds = 6;      // 'A'..'F'

// Connection mask bits.
inline constexpr int kConnectUp = 1;
inline constexpr int kConnectDown = 2;
inline constexpr int kConnectLeft = 4;
inline constexpr int kConnectRight = 8;

inline constexpr int kUnlimitedMoves = -1;
inline constexpr int kMaxMoveLimit = 99;
inline constexpr int kNoLimitValue = 999;     // max_time / max_moves when the level sets none
inline constexpr int kAllVisible = 99;        // num_visible when the level sets none
inline constexpr int kDefaultConnect = 3;
inline constexpr int kMaxGroupSize = kPuzzleColumns * kPuzzleRows;

struct LevelCell {
  uint8_t kind = kKindEmpty;
  uint8_t connections = 0;
  int8_t moveLimit = kUnlimitedMoves;
  bool canMoveH = true;
  bool canMoveV = true;
  bool wall = false;

  bool operator==(const LevelCell&) const = default;
};

struct LevelData {
  int32_t maxTime = kNoLimitValue;
  int32_t maxMoves = kNoLimitValue;
  int32_t glue = kDefaultConnect;
  int32_t connect = kDefaultConnect;
  int32_t numVisible = kAllVisible;
  bool useWalls = false;
  LevelCell cells[kPuzzleColumns][kPuzzleRows];  // column, then row; row 0 at the bottom
  int32_t black[kChangingKinds] = {};            // kind a changing stone becomes on a dark square
  int32_t white[kChangingKinds] = {};            // ... on a light square

  bool operator==(const LevelData&) const = default;
};

// A stone is any cell that is neither empty nor fixed.
inline bool isStoneKind(int kind) { return kind != kKindEmpty && kind != kKindFixed; }
inline bool isChangingKind(int kind) { return kind >= kKindFirstChanging && kind < kStoneKinds; }
inline bool isOnBoard(int column, int row) {
  return column >= 0 && column < kPuzzleColumns && row >= 0 && row < kPuzzleRows;
}
