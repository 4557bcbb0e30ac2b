#pragma once

#include <cstdint>

#include "core/stream/BinaryReadWriteBase.h"

namespace core::stream {

// Writes into a block of fixed capacity that the caller owns; it never allocates or grows.
class BinaryWriteMemory : public BinaryReadWriteBase {
 public:
  BinaryWriteMemory(void* data, uint32_t size);
  ~BinaryWriteMemory() override = default;

  bool IsWriter() const override { return true; }
  void Reserve(uint32_t) override {}
  void CopyTo(uint32_t n, BinaryReadWriteBase& destination) override;
  void Skip(uint32_t n) override;
  void Read(void* destination, uint32_t n) override;
  void Write(const void* source, uint32_t n) override;
  uint32_t Available() const override { return static_cast<uint32_t>(end_ - cursor_); }

  // Bytes written so far.
  uint32_t GetSize() const { return static_cast<uint32_t>(cursor_ - begin_); }

 private:
  uint8_t* begin_;
  uint8_t* cursor_;
  uint8_t* end_;
};

}  // namespace core::stream
