#pragma once

#include <cstdint>

#include "core/stream/BinaryReadWriteBase.h"
#include "core/xfer/Base.h"
#include "core/xfer/BlockScope.h"

namespace core::xfer {

class IXferObject;

// The operations that saving and loading implement differently. Sizes and counts are unsigned 32-bit; `type`
// is a type code of Codes.h.
class VirtualBase : public Base<VirtualBase> {
 public:
  // A run of raw bytes whose length both sides know.
  virtual void Bytes(void* data, uint32_t size) = 0;
  virtual void BeginBlock() = 0;
  // Closes the innermost block.
  virtual void EndBlock() = 0;
  // Loading: copies the next whole block, tokens included, to another stream. Saving: nothing.
  virtual void CopyBlock(core::stream::BinaryReadWriteBase& destination) = 0;
  // Loading: moves past the next whole block. Saving: nothing.
  virtual void SkipBlock() = 0;
  virtual ~VirtualBase();
  virtual void DebugString(const char* text) = 0;
  // A second entry for debug texts; every implementation treats it exactly as DebugString.
  virtual void DebugMarker(const char* text) = 0;
  virtual void Value(uint32_t type, void* data, uint32_t size) = 0;
  // A pointer to an object with identity; the argument is the address of the pointer.
  virtual void ObjectPointer(IXferObject** pointer) = 0;
  virtual void Value8(uint32_t type, void* data);
  virtual void Value16(uint32_t type, void* data);
  virtual void Value32(uint32_t type, void* data);
  // A variable-length integer held in an integer member of `size` bytes; TypeCount is unsigned, every other type
  // signed. The stream carries 32 bits: narrower members are extended, wider ones keep their low 32 bits.
  virtual void VarInt(uint32_t type, void* data, uint32_t size) = 0;
  // Loading: false (and an error) when a count read from the stream is larger than the bytes still to come, so
  // a damaged count never sizes a container. Saving: always true.
  virtual bool CheckCount(uint32_t count) = 0;

 protected:
  VirtualBase(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream)
      : Base<VirtualBase>(mode, flags, stream) {}
};

using BlockScope = BasicBlockScope<VirtualBase>;

}  // namespace core::xfer
