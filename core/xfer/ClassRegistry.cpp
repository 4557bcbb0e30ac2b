/*
 * Keeps the class-id-to-creator map in a function-local static made on first use. Find gives null
 * for ids never registered or since unregistered.
 */
#include "core/xfer/ClassRegistry.h"

namespace core::xfer {

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Register(uint32_t classId, Creator creator) { creators_[classId] = creator; }

void ClassRegistry::Unregister(uint32_t classId) { creators_.erase(classId); }

ClassRegistry::Creator ClassRegistry::Find(uint32_t classId) const {
  const auto found = creators_.find(classId);
  return found == creators_.end() ? nullptr : found->second;
}

}  // namespace core::xfer
