#pragma once

#include <cstdint>

#include "core/stream/BinaryIO.h"
#include "core/stream/BinaryIOBase.h"

namespace core::stream {

// The abstract byte stream the transfer objects talk to. Every bounded operation is all-or-nothing: when fewer
// than n bytes fit, nothing moves and the stream records its error text.
class BinaryReadWriteBase : public BinaryIO<BinaryReadWriteBase, BinaryIOBase> {
 public:
  ~BinaryReadWriteBase() override = default;

  virtual bool IsWriter() const = 0;
  // A hint of how many bytes are about to be written; streams of fixed capacity ignore it.
  virtual void Reserve(uint32_t bytes) = 0;
  // Passes the next n bytes of this stream to the destination's Write.
  virtual void CopyTo(uint32_t n, BinaryReadWriteBase& destination) = 0;
  virtual void Skip(uint32_t n) = 0;
  virtual void Read(void* destination, uint32_t n) = 0;
  virtual void Write(const void* source, uint32_t n) = 0;
  // Bytes that Read (a reader) or Write (a writer) can still take. A loader checks lengths and counts read from
  // the stream against it before it allocates for them.
  virtual uint32_t Available() const = 0;
};

}  // namespace core::stream
