#pragma once

#include <string>

namespace board {

// What a brick type does, from its section's "function" value; the same in every mode.
enum BrickKind { kNormal = 1, kBomb = 2, kJoker = 3, kEmpty = 4 };

// The kind a brick section's "function" value gives: "bomb_3x3", "joker", "empty", anything else normal.
BrickKind kindFromFunction(const std::string& function);

}  // namespace board
