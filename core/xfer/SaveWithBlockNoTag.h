#pragma once

#include <cstdint>
#include <memory>

#include "core/xfer/SaveBase.h"

namespace core::xfer {

// Writes the block format: payload gathered into chunks of up to 64 KiB, each with a length prefix, and block
// tokens between them. It writes neither tags nor debug texts. The last chunk reaches the stream when the
// writer is destroyed (or FlushChunk is called). Stream failures are left in the stream for the caller.
class SaveWithBlockNoTag : public SaveBase {
 public:
  SaveWithBlockNoTag(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream);
  ~SaveWithBlockNoTag() override;

  void Bytes(void* data, uint32_t size) override;
  void BeginBlock() override;
  void EndBlock() override;
  void DebugString(const char*) override {}
  void DebugMarker(const char* text) override { DebugString(text); }
  void Value(uint32_t type, void* data, uint32_t size) override;
  void ObjectPointer(IXferObject** pointer) override;
  void VarInt(uint32_t type, void* data, uint32_t size) override;
  void FlushChunk() override;

 private:
  void Append(const void* data, uint32_t size);
  void WriteToken(uint8_t token);

  std::unique_ptr<uint8_t[]> chunk_;
  uint32_t pending_ = 0;
};

}  // namespace core::xfer
