/*
 * Writes the block format by gathering payload bytes in one fixed buffer and sending it out as
 * length-prefixed chunks. Every payload call goes through Append, which flushes only when the
 * buffer is full. Tokens flush first, so a token never lands inside a chunk. An object pointer
 * writes an id, and on the object's first appearance it also writes the class id and the object's
 * own data, wrapped in a block.
 */
#include "core/xfer/SaveWithBlockNoTag.h"

#include <algorithm>
#include <cstring>

#include "core/xfer/IXferObject.h"
#include "core/xfer/WireFormat.h"

namespace core::xfer {

SaveWithBlockNoTag::SaveWithBlockNoTag(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream)
    : SaveBase(mode, flags | ModeBlock, stream),
      chunk_(std::make_unique_for_overwrite<uint8_t[]>(wire::kMaxWrittenChunk)) {}

// Sends the last partial chunk; nothing is written if the buffer is empty.
SaveWithBlockNoTag::~SaveWithBlockNoTag() { FlushChunk(); }

void SaveWithBlockNoTag::Append(const void* data, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // Flushing only when the buffer is full fills each chunk to kMaxWrittenChunk before the next
    // begins. A 70000-byte Append with nothing pending gives one full chunk, with 4464 bytes left
    // pending.
    if (pending_ == wire::kMaxWrittenChunk) FlushChunk();
    const uint32_t take = std::min(size, wire::kMaxWrittenChunk - pending_);
    std::memcpy(chunk_.get() + pending_, bytes, take);
    pending_ += take;
    bytes += take;
    size -= take;
  }
}

void SaveWithBlockNoTag::FlushChunk() {
  if (pending_ == 0) return;
  uint8_t prefix[3];
  // A full chunk of 0x10000 bytes takes the three-byte prefix form.
  stream_->Write(prefix, wire::EncodeChunkPrefix(pending_, prefix));
  stream_->Write(chunk_.get(), pending_);
  pending_ = 0;
}

void SaveWithBlockNoTag::WriteToken(uint8_t token) {
  FlushChunk();
  stream_->Write(&token, 1);
}

void SaveWithBlockNoTag::BeginBlock() { WriteToken(wire::kBeginBlock); }

void SaveWithBlockNoTag::EndBlock() { WriteToken(wire::kEndBlock); }

void SaveWithBlockNoTag::Bytes(void* data, uint32_t size) { Append(data, size); }

void SaveWithBlockNoTag::Value(uint32_t, void* data, uint32_t size) {
  // Values of up to 8 bytes are numbers, so on a big-endian host their bytes are reversed to keep
  // the stream little-endian.
  if (size <= 8) {
    uint8_t little[8];
    wire::SwapToLittleEndian(data, little, size);
    Append(little, size);
    return;
  }
  // Larger values are byte runs as far as byte order goes: each byte goes out as it lies.
  Append(data, size);
}

void SaveWithBlockNoTag::VarInt(uint32_t type, void* data, uint32_t size) {
  // TypeCount is read unsigned and written with EncodeUnsigned. Every other type is read
  // sign-extended and written with EncodeSigned, so an int8 of -2 goes out as the single byte
  // 0x7E.
  const uint32_t value = wire::ReadMemberInt(data, size, type != TypeCount);
  uint8_t encoded[wire::kMaxVarIntBytes];
  const uint32_t length = type == TypeCount ? wire::EncodeUnsigned(value, encoded)
                                            : wire::EncodeSigned(static_cast<int32_t>(value), encoded);
  Append(encoded, length);
}

void SaveWithBlockNoTag::ObjectPointer(IXferObject** pointer) {
  IXferObject* object = *pointer;
  uint8_t encoded[wire::kMaxVarIntBytes];
  if (!object) {
    // A null pointer is written as id 0; ids handed out start at 1.
    Append(encoded, wire::EncodeUnsigned(0, encoded));
    return;
  }
  bool isNew = false;
  const uint32_t id = ObjectId(object, isNew);
  Append(encoded, wire::EncodeUnsigned(id, encoded));
  // An object seen before writes only its id, so shared objects, and objects reached again through
  // their own data, are written once.
  if (!isNew) return;
  const uint32_t classId = object->ClassId();
  // The class id is split byte by byte, least significant first, whatever the host order.
  const uint8_t classBytes[4] = {static_cast<uint8_t>(classId), static_cast<uint8_t>(classId >> 8),
                                 static_cast<uint8_t>(classId >> 16), static_cast<uint8_t>(classId >> 24)};
  Append(classBytes, 4);
  BeginBlock();
  object->xfer(*this);
  EndBlock();
}

}  // namespace core::xfer
