/*
 * Encodes and decodes the block format's variable-length integers and chunk length prefixes, and
 * moves integer members between host layout and the 32 bits the stream carries. A variable-length
 * integer's lead byte holds its top bits, and its high bits tell how many little-endian bytes
 * follow. Chunk prefixes use the same lead shapes but put the remaining bytes most significant
 * first. Decoders take the lead byte and a tail whose length VarIntTailLength or
 * ChunkPrefixTailLength gives for that lead.
 */
#include "core/xfer/WireFormat.h"

#include <bit>
#include <cstring>

namespace core::xfer::wire {

namespace {

// Lead byte plus `tailBytes` low bytes of the value, least significant first.
uint32_t PutVarInt(uint8_t lead, uint32_t value, uint32_t tailBytes, uint8_t* out) {
  out[0] = lead;
  for (uint32_t i = 0; i < tailBytes; ++i) out[1 + i] = static_cast<uint8_t>(value >> (8 * i));
  return 1 + tailBytes;
}

uint32_t TailValue(const uint8_t* tail, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(tail[i]) << (8 * i);
  return value;
}

// XOR then subtracting the sign bit extends a bits-wide value: for 7 bits, 0x7F becomes 0x3F -
// 0x40 = -1, while 0x3F stays 63. Bits above the width must be zero.
uint32_t SignExtend(uint32_t value, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  return (value ^ sign) - sign;
}

}  // namespace

uint32_t EncodeUnsigned(uint32_t v, uint8_t* out) {
  // Worked example: 300 (0x12C) is at least 0x80 and below 0x4000, so it goes out as 0x81 0x2C.
  if (v < 0x80) return PutVarInt(static_cast<uint8_t>(v), 0, 0, out);
  if (v < 0x4000) return PutVarInt(static_cast<uint8_t>(0x80 | v >> 8), v, 1, out);
  if (v < 0x200000) return PutVarInt(static_cast<uint8_t>(0xC0 | v >> 16), v, 2, out);
  if (v <= 0x0FFFFFFF) return PutVarInt(static_cast<uint8_t>(0xE0 | v >> 24), v, 3, out);
  // Values above 0x0FFFFFFF do not fit the four bits a 0xE0 lead leaves, so they take the
  // five-byte form.
  return PutVarInt(0xF0, v, 4, out);
}

uint32_t EncodeSigned(int32_t value, uint8_t* out) {
  // Unsigned arithmetic keeps the shifts of negative values well defined; the bytes are the same.
  const uint32_t u = static_cast<uint32_t>(value);
  // Worked example: -1 fits one byte as lead 0x7F. -100 needs two bytes: lead 0x80 | 0x3F = 0xBF,
  // then tail 0x9C.
  if (value >= -64 && value <= 63) return PutVarInt(static_cast<uint8_t>(u & 0x7F), 0, 0, out);
  if (value >= -8192 && value <= 8191) return PutVarInt(static_cast<uint8_t>(0x80 | ((u >> 8) & 0x3F)), u, 1, out);
  if (value >= -1048576 && value <= 1048575)
    return PutVarInt(static_cast<uint8_t>(0xC0 | ((u >> 16) & 0x1F)), u, 2, out);
  if (value >= -134217728 && value <= 134217727)
    return PutVarInt(static_cast<uint8_t>(0xE0 | ((u >> 24) & 0x0F)), u, 3, out);
  return PutVarInt(0xF0, u, 4, out);
}

// These are the encoders' lead shapes: 0x00-0x7F, 0x80-0xBF, 0xC0-0xDF, 0xE0-0xEF, then 0xF0
// alone.
int VarIntTailLength(uint8_t lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead == 0xF0) return 4;
  return -1;
}

uint32_t DecodeUnsigned(uint8_t lead, const uint8_t* tail) {
  if (lead < 0x80) return lead;
  if (lead < 0xC0) return static_cast<uint32_t>(lead & 0x3F) << 8 | TailValue(tail, 1);
  if (lead < 0xE0) return static_cast<uint32_t>(lead & 0x1F) << 16 | TailValue(tail, 2);
  if (lead < 0xF0) return static_cast<uint32_t>(lead & 0x0F) << 24 | TailValue(tail, 3);
  // A 0xF0 lead carries no value bits; the four tail bytes are the whole value.
  return TailValue(tail, 4);
}

int32_t DecodeSigned(uint8_t lead, const uint8_t* tail) {
  const uint32_t raw = DecodeUnsigned(lead, tail);
  uint32_t value = raw;
  // Each shape is sign-extended from the bits it carries (7, 14, 21 or 28). The five-byte form
  // already holds all 32.
  if (lead < 0x80) value = SignExtend(raw, 7);
  else if (lead < 0xC0) value = SignExtend(raw, 14);
  else if (lead < 0xE0) value = SignExtend(raw, 21);
  else if (lead < 0xF0) value = SignExtend(raw, 28);
  return static_cast<int32_t>(value);
}

uint32_t EncodeChunkPrefix(uint32_t length, uint8_t* out) {
  // Worked example: 200 becomes 0x80 0xC8, and 0x10000 becomes 0xC1 0x00 0x00. The three-byte form
  // holds lengths of up to 21 bits.
  if (length < 0x80) {
    out[0] = static_cast<uint8_t>(length);
    return 1;
  }
  if (length <= 0x3FFF) {
    out[0] = static_cast<uint8_t>(0x80 | length >> 8);
    out[1] = static_cast<uint8_t>(length);
    return 2;
  }
  out[0] = static_cast<uint8_t>(0xC0 | length >> 16);
  out[1] = static_cast<uint8_t>(length >> 8);
  out[2] = static_cast<uint8_t>(length);
  return 3;
}

// Leads 0xE0-0xEF take three tail bytes. That four-byte form holds 28 bits, and the encoder never
// writes it.
int ChunkPrefixTailLength(uint8_t lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  return 3;
}

uint32_t DecodeChunkLength(uint8_t lead, const uint8_t* tail) {
  const int count = ChunkPrefixTailLength(lead);
  static const uint8_t kLeadMask[] = {0x7F, 0x3F, 0x1F, 0x0F};
  // Worked example: 0xC1 0x00 0x00 gives count 2 and 0xC1 & 0x1F = 1; shifting in the two tail
  // bytes gives 0x10000.
  uint32_t length = lead & kLeadMask[count];
  for (int i = 0; i < count; ++i) length = length << 8 | tail[i];
  return length;
}

namespace {
// Position of the member's byte of significance `index` (0 = least significant).
uint32_t MemberByte(uint32_t index, uint32_t size) {
  // On a big-endian host the least significant byte is the member's last, so index 0 maps to size
  // - 1.
  return std::endian::native == std::endian::little ? index : size - 1 - index;
}
}  // namespace

uint32_t ReadMemberInt(const void* member, uint32_t size, bool isSigned) {
  const auto* bytes = static_cast<const uint8_t*>(member);
  // Only the four least significant bytes are read, wherever they lie in host order.
  const uint32_t used = size < 4 ? size : 4;
  uint32_t value = 0;
  for (uint32_t i = 0; i < used; ++i) value |= static_cast<uint32_t>(bytes[MemberByte(i, size)]) << (8 * i);
  // Worked example: a one-byte member 0xFE read signed becomes 0xFFFFFFFE (-2); read unsigned it
  // stays 0xFE.
  if (isSigned && used > 0 && used < 4) value = SignExtend(value, static_cast<int>(8 * used));
  return value;
}

void StoreMemberInt(uint32_t value, bool isSigned, void* member, uint32_t size) {
  auto* bytes = static_cast<uint8_t*>(member);
  // Bytes past the fourth get 0xFF for a negative signed value and 0 otherwise, so an 8-byte
  // member holds the same number.
  const uint8_t fill = isSigned && (value & 0x80000000u) != 0 ? 0xFF : 0x00;
  for (uint32_t i = 0; i < size; ++i) bytes[MemberByte(i, size)] = i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : fill;
}

void SwapToLittleEndian(const void* source, void* destination, uint32_t size) {
  if (size == 0) return;
  // On a little-endian host the stream order is the host order, so this is a plain copy.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(destination, source, size);
  } else {
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i < size; ++i) out[i] = in[size - 1 - i];
  }
}

}  // namespace core::xfer::wire
