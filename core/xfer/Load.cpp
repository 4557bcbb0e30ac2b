/*
 * Decodes a transfer stream into members through the virtual operations that type routines call.
 * In block mode, payload comes from length-prefixed chunks buffered in chunk_ and used up through
 * readPos_. Block tokens are read straight from the stream by ExpectToken and WalkBlock, and both
 * require the current chunk to be used up first. Payload reads go through ReadChunked, which does
 * nothing once an error is recorded. Objects and inline debug texts are kept in the order they are
 * met, so later back-references by index can find them.
 */
#include "core/xfer/Load.h"

#include <algorithm>
#include <cstring>

#include "core/xfer/ClassRegistry.h"
#include "core/xfer/IXferObject.h"
#include "core/xfer/WireFormat.h"

namespace core::xfer {

namespace {

constexpr uint32_t kChunkReserve = 0x10000;
// Longest debug text kept; the rest of a longer one is read and dropped.
constexpr uint32_t kMaxDebugText = 32767;
constexpr char kNoDebugString[] = "[no-dbg-string]";

}  // namespace

Load::Load(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream)
    : VirtualBase(mode, flags, stream), blockMode_((flags_ & ModeBlock) != 0), objects_(1, nullptr) {
  // The one empty entry matches index 0, which the saver's table gives to the empty text.
  if (flags_ & ModeDebugStrings) debugTexts_ = std::make_unique<std::vector<std::string>>(1);
  if (blockMode_) chunk_.reserve(kChunkReserve);
}

Load::~Load() = default;

bool Load::RecordStreamError() {
  const char* text = stream_->GetError();
  if (!text) return false;
  SetError("Stream error: %s", text);
  return true;
}

// When a copy stream is given, every raw byte read is also written to it; this is how CopyBlock
// reproduces a block byte for byte.
bool Load::ReadStreamByte(uint8_t& byte, core::stream::BinaryReadWriteBase* copy) {
  stream_->Read(&byte, 1);
  if (RecordStreamError()) return false;
  if (copy) copy->Write(&byte, 1);
  return true;
}

bool Load::ReadChunkLength(uint8_t lead, uint32_t& length, core::stream::BinaryReadWriteBase* copy) {
  uint8_t tail[3] = {};
  const int count = wire::ChunkPrefixTailLength(lead);
  for (int i = 0; i < count; ++i) {
    if (!ReadStreamByte(tail[i], copy)) return false;
  }
  length = wire::DecodeChunkLength(lead, tail);
  return true;
}

bool Load::NextChunk() {
  for (;;) {
    uint8_t lead = 0;
    if (!ReadStreamByte(lead, nullptr)) return false;
    if (lead > wire::kEndBlock) {
      SetError("Invalid stream token 0x%02x", lead);
      return false;
    }
    // Block tokens between chunks are passed over while looking for payload.
    if (lead == wire::kBeginBlock || lead == wire::kEndBlock) continue;
    uint32_t length = 0;
    if (!ReadChunkLength(lead, length, nullptr)) return false;
    if (length > stream_->Available()) {
      // The read would fail anyway: let the stream fail the same way without allocating for a damaged length.
      stream_->Skip(length);
      if (!RecordStreamError()) SetError("Stream error: %s", "Read EOF");
      return false;
    }
    chunk_.resize(length);
    readPos_ = 0;
    // An empty chunk yields no bytes, so the loop goes on to the next lead.
    if (length == 0) continue;
    stream_->Read(chunk_.data(), length);
    // Checked at once, so a short stream never hands out stale bytes of an earlier chunk.
    if (RecordStreamError()) {
      chunk_.clear();
      return false;
    }
    return true;
  }
}

// With block mode, a 10-byte read with 4 bytes left unread in the chunk takes those 4, loads the
// next chunk and then takes 6 more.
bool Load::ReadChunked(void* destination, uint32_t n) {
  if (GetError()) return false;
  if (!blockMode_) {
    stream_->Read(destination, n);
    return !RecordStreamError();
  }
  auto* out = static_cast<uint8_t*>(destination);
  while (n > 0) {
    if (UnreadInChunk() == 0 && !NextChunk()) return false;
    const uint32_t take = std::min(n, UnreadInChunk());
    std::memcpy(out, chunk_.data() + readPos_, take);
    readPos_ += take;
    out += take;
    n -= take;
  }
  return true;
}

bool Load::ReadExact(void* destination, uint32_t n) {
  // Members must not end up half-read: gather the bytes first and hand them over only when all arrived.
  if (n <= 16) {
    // Up to 16 bytes are gathered on the stack; larger reads use a heap buffer of n bytes.
    uint8_t buffer[16];
    if (!ReadChunked(buffer, n)) return false;
    if (n) std::memcpy(destination, buffer, n);
    return true;
  }
  std::vector<uint8_t> buffer(n);
  if (!ReadChunked(buffer.data(), n)) return false;
  std::memcpy(destination, buffer.data(), n);
  return true;
}

bool Load::CheckTag(uint32_t expected) {
  if (!(flags_ & ModeTags)) return true;
  uint8_t tag = 0;
  if (!ReadChunked(&tag, 1)) return false;
  // Only the low byte of the type code is compared, because only that byte is stored as the tag.
  if (tag == (expected & 0xFF)) return true;
  SetError("Tag mismatch, written=%d, expected=%d", tag, static_cast<int>(expected));
  return false;
}

bool Load::CheckCount(uint32_t count) {
  if (GetError()) return false;
  // Every element takes at least one byte, so more elements than bytes left means a damaged count.
  const uint64_t left = static_cast<uint64_t>(UnreadInChunk()) + stream_->Available();
  if (count <= left) return true;
  SetError("Count %u exceeds the %u bytes left in the stream", count, static_cast<uint32_t>(left));
  return false;
}

// With tags, the stored byte count follows the tag as 4 little-endian bytes and must equal size
// before any data is read.
void Load::Bytes(void* data, uint32_t size) {
  if (flags_ & ModeTags) {
    if (!CheckTag(TypeBytes)) return;
    uint8_t raw[4];
    if (!ReadChunked(raw, 4)) return;
    const uint32_t written = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                             static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24;
    if (written != size) {
      SetError("Reading different number of bytes, written=%d, reading=%d", static_cast<int>(written),
               static_cast<int>(size));
      return;
    }
  }
  ReadExact(data, size);
}

void Load::Value(uint32_t type, void* data, uint32_t size) {
  if (!CheckTag(type)) return;
  // Values up to 8 bytes are read in stream order and passed through SwapToLittleEndian into data;
  // larger ones are copied as stored.
  if (size <= 8) {
    uint8_t little[8];
    if (ReadChunked(little, size)) wire::SwapToLittleEndian(little, data, size);
    return;
  }
  ReadExact(data, size);
}

bool Load::ReadVarIntTail(uint8_t lead, uint8_t* tail) {
  const int tailLength = wire::VarIntTailLength(lead);
  if (tailLength < 0) {
    SetError("Invalid stream token 0x%02x", lead);
    return false;
  }
  return tailLength == 0 || ReadChunked(tail, static_cast<uint32_t>(tailLength));
}

bool Load::ReadUnsignedAfter(uint8_t lead, uint32_t& value) {
  uint8_t tail[4] = {};
  if (!ReadVarIntTail(lead, tail)) return false;
  value = wire::DecodeUnsigned(lead, tail);
  return true;
}

bool Load::ReadUnsigned(uint32_t& value) {
  uint8_t lead = 0;
  return ReadChunked(&lead, 1) && ReadUnsignedAfter(lead, value);
}

void Load::VarInt(uint32_t type, void* data, uint32_t size) {
  if (!CheckTag(type)) return;
  uint8_t lead = 0;
  uint8_t tail[4] = {};
  if (!ReadChunked(&lead, 1) || !ReadVarIntTail(lead, tail)) return;
  // TypeCount alone decodes as unsigned. StoreMemberInt is told whether the value is signed when
  // it stores it into size bytes.
  const uint32_t value = type == TypeCount ? wire::DecodeUnsigned(lead, tail)
                                           : static_cast<uint32_t>(wire::DecodeSigned(lead, tail));
  wire::StoreMemberInt(value, type != TypeCount, data, size);
}

// Outside block mode there are no tokens, so this does nothing. The token comes from the stream
// and not from a chunk, so unread chunk bytes mean the routine read fewer bytes than were written.
void Load::ExpectToken(uint8_t token, const char* name) {
  if (!blockMode_ || GetError()) return;
  if (UnreadInChunk() > 0) {
    SetError("%d unread bytes remaining before %s", static_cast<int>(UnreadInChunk()), name);
    return;
  }
  uint8_t byte = 0;
  stream_->Read(&byte, 1);
  RecordStreamError();
  if (byte != token) SetError("Expected %s but got 0x%02x", name, byte);
}

void Load::BeginBlock() { ExpectToken(wire::kBeginBlock, "BeginBlock"); }

void Load::EndBlock() { ExpectToken(wire::kEndBlock, "EndBlock"); }

// Walks one block, nested blocks included, by token depth. Chunk payloads are skipped, or copied
// when a copy stream is given, and every token and length prefix is echoed to the copy as well.
void Load::WalkBlock(core::stream::BinaryReadWriteBase* copy) {
  if (!blockMode_) {
    SetError("Can't skip a block if we're loading without ModeBlock");
    return;
  }
  if (UnreadInChunk() > 0) SetError("%d unread bytes remaining before SkipBlock", static_cast<int>(UnreadInChunk()));
  if (GetError()) return;
  uint8_t byte = 0;
  if (!ReadStreamByte(byte, copy)) return;
  if (byte != wire::kBeginBlock) {
    SetError("Expected BeginBlock but got 0x%02x", byte);
    return;
  }
  // After the opening BeginBlock, a nested Begin, its End and the final End take the depth to 2, 1
  // and 0, which ends the walk.
  uint64_t depth = 1;
  while (depth > 0) {
    if (!ReadStreamByte(byte, copy)) return;
    if (byte > wire::kEndBlock) {
      SetError("Invalid stream token 0x%02x", byte);
      return;
    }
    if (byte == wire::kBeginBlock) {
      ++depth;
    } else if (byte == wire::kEndBlock) {
      --depth;
    } else {
      uint32_t length = 0;
      if (!ReadChunkLength(byte, length, copy)) return;
      if (copy) {
        stream_->CopyTo(length, *copy);
      } else {
        stream_->Skip(length);
      }
      if (RecordStreamError()) return;
    }
  }
}

void Load::SkipBlock() { WalkBlock(nullptr); }

void Load::CopyBlock(core::stream::BinaryReadWriteBase& destination) { WalkBlock(&destination); }

void Load::ReadDebugText(std::string& text) {
  text.clear();
  if (GetError()) return;
  if (!CheckTag(TypeDebugString)) {
    text = kNoDebugString;
    return;
  }
  uint8_t lead = 0;
  if (!ReadChunked(&lead, 1)) return;
  // A zero lead brings a new text inline as its length and bytes; any other lead starts a varint
  // index into the texts already read.
  if (lead != 0) {
    uint32_t index = 0;
    if (!ReadUnsignedAfter(lead, index)) return;
    if (index < debugTexts_->size()) {
      text = (*debugTexts_)[index];
    } else {
      SetError("Invalid debug string index %d", static_cast<int>(index));
    }
    return;
  }
  uint32_t length = 0;
  if (!ReadUnsigned(length) || !CheckCount(length)) return;
  // A 40000-byte text keeps 32767 bytes and reads the remaining 7233 in 1024-byte pieces that are
  // dropped.
  const uint32_t kept = std::min(length, kMaxDebugText);
  std::string read(kept, '\0');
  if (kept > 0 && !ReadChunked(read.data(), kept)) return;
  for (uint32_t rest = length - kept; rest > 0;) {
    char scratch[1024];
    const uint32_t take = std::min<uint32_t>(rest, sizeof scratch);
    if (!ReadChunked(scratch, take)) return;
    rest -= take;
  }
  // A text that starts with byte 0xFF becomes empty but is still entered, so later indices keep
  // counting.
  if (!read.empty() && static_cast<uint8_t>(read[0]) == 0xFF) read.clear();
  debugTexts_->push_back(read);
  text = std::move(read);
}

// Reads and records the saver's text only when debug strings are on; the text passed in is not
// compared with it.
void Load::DebugString(const char*) {
  if (!debugTexts_) return;
  std::string text;
  ReadDebugText(text);
}

// A known id returns the object already loaded under it. A new id is followed by a 4-byte
// little-endian class id and then the object's block.
void Load::ObjectPointer(IXferObject** pointer) {
  if (!CheckTag(TypeObjectPointer)) return;
  uint32_t id = 0;
  if (!ReadUnsigned(id)) return;
  if (id < objects_.size()) {
    *pointer = objects_[id];
    return;
  }
  uint8_t raw[4];
  if (!ReadChunked(raw, 4)) return;
  const uint32_t classId = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                           static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24;
  IXferObject* object = nullptr;
  bool heldOtherClass = false;
  if (const ClassRegistry::Creator create = ClassRegistry::Instance().Find(classId)) {
    // The new object replaces the held pointer and is handed out as a raw pointer after release.
    object = create().release();
    *pointer = object;
  } else if (*pointer) {
    // Without a creator, only an object of the stored class may be loaded in place.
    if ((*pointer)->ClassId() == classId) {
      object = *pointer;
    } else {
      heldOtherClass = true;
    }
  }
  // The id is entered before the object's routine runs, so pointers back to the object inside its
  // own block resolve to it; an object that could not be made is entered as null.
  objects_.push_back(object);
  if (object) {
    BeginBlock();
    object->xfer(*this);
    EndBlock();
    return;
  }
  // With no object to load into, the block is passed over so the stream stays in step.
  SkipBlock();
  if (heldOtherClass) {
    SetError("Object of class 0x%08x cannot be loaded into an object of class 0x%08x", classId,
             (*pointer)->ClassId());
  }
}

}  // namespace core::xfer
