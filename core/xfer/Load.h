#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xfer/VirtualBase.h"

namespace core::xfer {

// The load half: reads what the block writer wrote (and, for tagged streams, the tags and debug texts) back
// into the members. It checks the stream's structure as it goes; after the first recorded error it reads
// nothing more, so members keep their values from the first failure on.
class Load : public VirtualBase {
 public:
  Load(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream);
  ~Load() override;

  void Bytes(void* data, uint32_t size) override;
  void BeginBlock() override;
  void EndBlock() override;
  void CopyBlock(core::stream::BinaryReadWriteBase& destination) override;
  void SkipBlock() override;
  void DebugString(const char* text) override;
  void DebugMarker(const char* text) override { DebugString(text); }
  void Value(uint32_t type, void* data, uint32_t size) override;
  void ObjectPointer(IXferObject** pointer) override;
  void VarInt(uint32_t type, void* data, uint32_t size) override;
  bool CheckCount(uint32_t count) override;

  // Without ModeTags true; otherwise reads one tag byte and records a mismatch.
  bool CheckTag(uint32_t expected);
  // Reads n payload bytes; in block mode they may span chunks and block tokens between chunks are passed over.
  // False once an error is recorded; the destination may then hold part of the bytes.
  bool ReadChunked(void* destination, uint32_t n);

 private:
  bool RecordStreamError();
  uint32_t UnreadInChunk() const { return static_cast<uint32_t>(chunk_.size()) - readPos_; }
  bool NextChunk();
  bool ReadStreamByte(uint8_t& byte, core::stream::BinaryReadWriteBase* copy);
  bool ReadChunkLength(uint8_t lead, uint32_t& length, core::stream::BinaryReadWriteBase* copy);
  bool ReadVarIntTail(uint8_t lead, uint8_t* tail);
  bool ReadUnsigned(uint32_t& value);
  bool ReadUnsignedAfter(uint8_t lead, uint32_t& value);
  bool ReadExact(void* destination, uint32_t n);
  void ExpectToken(uint8_t token, const char* name);
  void WalkBlock(core::stream::BinaryReadWriteBase* copy);
  void ReadDebugText(std::string& text);

  bool blockMode_;
  std::vector<uint8_t> chunk_;
  uint32_t readPos_ = 0;
  std::vector<IXferObject*> objects_;
  std::unique_ptr<std::vector<std::string>> debugTexts_;
};

}  // namespace core::xfer
