/*
 * Keeps the level state in memory for undo. Snapshot::xfer walks the fields in one fixed order
 * through a transfer object that either writes or reads. saveSnapshot drives it with a block
 * writer over a growing buffer, and loadSnapshot drives it with a loader over the given bytes.
 * snapshotFitsGame must then check the result against the running game.
 */
#include "game/bottle_snapshot.h"

#include "core/stream/BinaryReadMemory.h"
#include "core/stream/BinaryWriteMemory.h"
#include "core/xfer/Codes.h"
#include "core/xfer/Load.h"
#include "core/xfer/SaveWithBlockNoTag.h"

namespace bottle {

void Snapshot::xfer(core::xfer::VirtualBase& transfer) {
  const bool loading = transfer.IsLoading();
  uint8_t version = 0;
  transfer.XferVersion(version, 1);
  if (loading) history.clear();
  transfer.XferSequence(section);
  transfer.XferInt(score);
  transfer.XferDeque(history);
  transfer.XferInt(level);
  transfer.XferArray(quota);
  transfer.XferArray(initialQuota);
  transfer.XferObject(random);
  transfer.XferDeque(deck);
  for (auto& row : tags)
    for (int& tag : row) transfer.XferVarInt(tag);

  // Each bonus is written as section, column, row and time, and an empty section after the last
  // one ends the list.
  if (!loading) {
    for (PointBonusState& bonus : pointBonuses) {
      transfer.XferSequence(bonus.section).XferVarInt(bonus.col).XferVarInt(bonus.row).XferType10(bonus.time);
    }
    std::string end;
    transfer.XferSequence(end);
    return;
  }
  pointBonuses.clear();
  // Reading stops at that empty section or at the first error.
  while (!transfer.GetError()) {
    PointBonusState bonus;
    transfer.XferSequence(bonus.section);
    if (transfer.GetError() || bonus.section.empty()) break;
    transfer.XferVarInt(bonus.col).XferVarInt(bonus.row).XferType10(bonus.time);
    if (transfer.GetError()) break;
    pointBonuses.push_back(std::move(bonus));
  }
}

std::vector<uint8_t> saveSnapshot(Snapshot& snapshot) {
  // Capacities double from 4720 while they stay within 16 MiB: twelve tries, the last of 9,666,560
  // bytes.
  for (std::size_t capacity = kUndoBufferSize; capacity <= kMaxUndoBufferSize; capacity *= 2) {
    std::vector<uint8_t> buffer(capacity);
    core::stream::BinaryWriteMemory stream(buffer.data(), static_cast<uint32_t>(buffer.size()));
    {
      // The writer's scope closes before the stream's error and size are read.
      core::xfer::SaveWithBlockNoTag writer(core::xfer::kModeSave, core::xfer::ModeBlock, stream);
      snapshot.xfer(writer);
      // A transfer error is not a lack of room, so no larger buffer is tried.
      if (writer.GetError()) return {};
    }
    if (stream.GetError()) continue;  // cut short: try a larger buffer
    buffer.resize(stream.GetSize());
    return buffer;
  }
  return {};
}

bool loadSnapshot(const uint8_t* data, std::size_t size, Snapshot& out) {
  if (size > kMaxUndoBufferSize) return false;
  core::stream::BinaryReadMemory stream(data, static_cast<uint32_t>(size));
  core::xfer::Load loader(core::xfer::kModeLoad, core::xfer::ModeBlock, stream);
  out.xfer(loader);
  return loader.GetError() == nullptr && stream.GetError() == nullptr;
}

bool snapshotFitsGame(const Snapshot& snapshot, int brickCount, std::size_t bonusSectionCount) {
  for (const auto& row : snapshot.tags) {
    for (int tag : row) {
      if (tag > brickCount) return false;
      // Negative tags are ~b for bonus section b, so tag -3 needs at least 3 bonus sections.
      if (tag < 0 && static_cast<std::size_t>(~tag) >= bonusSectionCount) return false;
    }
  }
  for (int card : snapshot.deck)
    if (card < 0 || card >= brickCount) return false;
  for (const PointBonusState& bonus : snapshot.pointBonuses)
    if (!TagGrid::contains(bonus.col, bonus.row)) return false;
  return true;
}

}  // namespace bottle
