#pragma once

#include <cstdint>

#include "core/stream/BinaryReadWriteBase.h"

namespace core::stream {

// Reads from a block of memory the caller owns and keeps alive. A null block reads as empty.
class BinaryReadMemory : public BinaryReadWriteBase {
 public:
  BinaryReadMemory(const void* data, uint32_t size);
  ~BinaryReadMemory() override = default;

  bool IsWriter() const override { return false; }
  void Reserve(uint32_t) override {}
  void CopyTo(uint32_t n, BinaryReadWriteBase& destination) override;
  void Skip(uint32_t n) override;
  void Read(void* destination, uint32_t n) override;
  void Write(const void* source, uint32_t n) override;
  uint32_t Available() const override { return static_cast<uint32_t>(end_ - cursor_); }

 private:
  bool Fits(uint32_t n);

  const uint8_t* cursor_;
  const uint8_t* end_;
};

}  // namespace core::stream
