/*
 * Reads forward through a caller's memory block with one cursor. Every read, skip or copy first
 * asks Fits, which records "Read EOF" and moves nothing when too few bytes remain.
 */
#include "core/stream/BinaryReadMemory.h"

#include <cstring>

namespace core::stream {

namespace {
const char kReadEof[] = "Read EOF";
}

BinaryReadMemory::BinaryReadMemory(const void* data, uint32_t size)
    : cursor_(static_cast<const uint8_t*>(data)),
      end_(data ? static_cast<const uint8_t*>(data) + size : nullptr) {}

bool BinaryReadMemory::Fits(uint32_t n) {
  if (n <= Available()) return true;
  SetError(kReadEof);
  return false;
}

void BinaryReadMemory::CopyTo(uint32_t n, BinaryReadWriteBase& destination) {
  if (!Fits(n)) return;
  destination.Write(cursor_, n);
  cursor_ += n;
}

void BinaryReadMemory::Skip(uint32_t n) {
  if (Fits(n)) cursor_ += n;
}

void BinaryReadMemory::Read(void* destination, uint32_t n) {
  if (!Fits(n) || n == 0) return;
  std::memcpy(destination, cursor_, n);
  cursor_ += n;
}

void BinaryReadMemory::Write(const void*, uint32_t) { SetError(kReadEof); }

}  // namespace core::stream
