/*
 * Sets up the save side's shared state and hands out object ids.
 */
#include "core/xfer/SaveBase.h"

namespace core::xfer {

SaveBase::SaveBase(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream)
    : VirtualBase(mode, flags, stream) {
  if (flags_ & ModeDebugStrings) debugStrings_ = std::make_unique<DebugStringTable>();
}

SaveBase::~SaveBase() = default;

uint32_t SaveBase::ObjectId(const IXferObject* object, bool& isNew) {
  // size() is read before the insert, so the first object gets 1, and a known object keeps the id
  // it already has.
  const auto [entry, inserted] = objectIds_.try_emplace(object, static_cast<uint32_t>(objectIds_.size() + 1));
  isNew = inserted;
  return entry->second;
}

}  // namespace core::xfer
