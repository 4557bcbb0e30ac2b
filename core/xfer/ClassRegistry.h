#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/xfer/IXferObject.h"

namespace core::xfer {

// Program-wide map from class id to a creator; the loader asks it for objects of the classes it meets.
class ClassRegistry {
 public:
  using Creator = std::unique_ptr<IXferObject> (*)();

  static ClassRegistry& Instance();

  // Enters or replaces the creator of a class id.
  void Register(uint32_t classId, Creator creator);
  void Unregister(uint32_t classId);
  // The creator of a class id, or null when the class is unknown.
  Creator Find(uint32_t classId) const;

 private:
  ClassRegistry() = default;
  std::map<uint32_t, Creator> creators_;
};

}  // namespace core::xfer
