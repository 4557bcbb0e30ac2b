#pragma once

#include <cstdint>

// Byte-level encodings of the block format, shared by the writer and the loader. Everything is built byte by
// byte, so the stream looks the same whatever the host's byte order.
namespace core::xfer::wire {

constexpr uint8_t kBeginBlock = 0xF0;
constexpr uint8_t kEndBlock = 0xF1;
// The writer never puts more than this into one chunk.
constexpr uint32_t kMaxWrittenChunk = 0x10000;
// Longest variable-length integer: lead byte plus four.
constexpr uint32_t kMaxVarIntBytes = 5;

// Unsigned variable-length integer: lead byte, then the low bytes least significant first. Returns the length.
uint32_t EncodeUnsigned(uint32_t value, uint8_t* out);
// Signed form: the same shapes, chosen by the signed range that holds the value.
uint32_t EncodeSigned(int32_t value, uint8_t* out);
// Bytes that follow a variable-length lead byte (0 to 4), or -1 for the undefined leads 0xF1-0xFF.
int VarIntTailLength(uint8_t lead);
uint32_t DecodeUnsigned(uint8_t lead, const uint8_t* tail);
int32_t DecodeSigned(uint8_t lead, const uint8_t* tail);

// Chunk length prefix, most significant bits in the lead byte; the shortest form is chosen. Returns the length.
uint32_t EncodeChunkPrefix(uint32_t length, uint8_t* out);
// Bytes that follow a chunk lead byte (0x00-0xEF): 0 to 3.
int ChunkPrefixTailLength(uint8_t lead);
uint32_t DecodeChunkLength(uint8_t lead, const uint8_t* tail);

// The value of an integer member of size bytes, in host order, as the 32 bits a variable-length integer
// carries: narrower members are extended (sign-extended when isSigned), wider ones give their low 32 bits.
uint32_t ReadMemberInt(const void* member, uint32_t size, bool isSigned);
// Stores a variable-length integer's 32 bits into an integer member of size bytes in host order: cut to a
// narrower member, extended (sign-extended when isSigned) into a wider one.
void StoreMemberInt(uint32_t value, bool isSigned, void* member, uint32_t size);

// Copies a value of size bytes between host order and the stream's little-endian order (either direction).
void SwapToLittleEndian(const void* source, void* destination, uint32_t size);

}  // namespace core::xfer::wire
