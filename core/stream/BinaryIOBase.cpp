/*
 * Keeps the first error text a stream reports as its own NUL-terminated copy.
 */
#include "core/stream/BinaryIOBase.h"

#include <cstring>

namespace core::stream {

BinaryIOBase::~BinaryIOBase() = default;

void BinaryIOBase::SetError(const char* text) {
  if (error_) return;
  const size_t length = std::strlen(text);
  // Copying length + 1 bytes takes the terminating NUL along.
  error_ = std::make_unique<char[]>(length + 1);
  std::memcpy(error_.get(), text, length + 1);
}

}  // namespace core::stream
