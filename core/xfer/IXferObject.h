#pragma once

#include <cstdint>

namespace core::xfer {

class VirtualBase;

// An object transferred through ObjectPointer: it keeps its identity, so one object saved through several
// pointers is written once and comes back as one object.
class IXferObject {
 public:
  // The object's own transfer routine.
  virtual void xfer(VirtualBase& transfer) = 0;
  // Names the object's class in the stream.
  virtual uint32_t ClassId() const = 0;
  virtual ~IXferObject() = default;
};

}  // namespace core::xfer
