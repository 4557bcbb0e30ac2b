/*
 * Fills a caller's fixed block from the front. Write copies only when the whole run fits, and
 * every reading operation fails with "Write overflow".
 */
#include "core/stream/BinaryWriteMemory.h"

#include <cstring>

namespace core::stream {

namespace {
const char kWriteOverflow[] = "Write overflow";
}

BinaryWriteMemory::BinaryWriteMemory(void* data, uint32_t size)
    : begin_(static_cast<uint8_t*>(data)),
      cursor_(begin_),
      end_(data ? static_cast<uint8_t*>(data) + size : nullptr) {}

void BinaryWriteMemory::CopyTo(uint32_t, BinaryReadWriteBase&) { SetError(kWriteOverflow); }

void BinaryWriteMemory::Skip(uint32_t) { SetError(kWriteOverflow); }

void BinaryWriteMemory::Read(void*, uint32_t) { SetError(kWriteOverflow); }

void BinaryWriteMemory::Write(const void* source, uint32_t n) {
  if (n > Available()) {
    SetError(kWriteOverflow);
    return;
  }
  // A zero-length write succeeds without touching memory, even for a null block.
  if (n == 0) return;
  std::memcpy(cursor_, source, n);
  cursor_ += n;
}

}  // namespace core::stream
