// Loads arbitrary bytes as a bottle-mode undo snapshot. Whatever loads must either be refused by the game check
// or survive a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/bottle_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bottle::Snapshot snapshot;
  if (!bottle::loadSnapshot(data, size, snapshot)) return 0;
  if (!bottle::snapshotFitsGame(snapshot, 8, 4)) return 0;
  const std::vector<uint8_t> bytes = bottle::saveSnapshot(snapshot);
  if (bytes.empty()) return 0;
  bottle::Snapshot again;
  if (!bottle::loadSnapshot(bytes.data(), bytes.size(), again)) std::abort();
  if (again.score != snapshot.score || again.deck != snapshot.deck || again.section != snapshot.section ||
      again.pointBonuses.size() != snapshot.pointBonuses.size())
    std::abort();
  return 0;
}
