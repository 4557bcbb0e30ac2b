/*
 * Maps a brick section's function text to its kind; any text not matched, empty included, is
 * normal.
 */
#include "game/brick_kind.h"

namespace board {

BrickKind kindFromFunction(const std::string& function) {
  if (function == "bomb_3x3") return kBomb;
  if (function == "joker") return kJoker;
  if (function == "empty") return kEmpty;
  return kNormal;
}

}  // namespace board
