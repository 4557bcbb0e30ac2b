#pragma once

#include <cstdint>

namespace core::xfer {

// Modes a transfer object is built with. Only 1 and 5 load; every other value saves.
constexpr uint32_t kModeSave = 0;
constexpr uint32_t kModeLoad = 1;

// Flag bits.
enum Flags : uint32_t {
  ModeTags = 1,          // every item carries a one-byte tag the loader checks
  ModeDebugStrings = 2,  // labels round containers and records take part; implies ModeTags
  ModeVersions = 4,      // XferVersion transfers its byte
  ModeBlock = 8,         // data travels in length-prefixed chunks between block tokens
};

// Type codes. With ModeTags the low byte is the tag.
enum TypeCode : uint32_t {
  TypeInt = 6,
  TypeUInt = 7,
  TypeFloat = 10,
  TypeCount = 12,  // the only unsigned variable-length type
  TypeVarInt = 13,
  TypeBytes = 14,
  TypeDebugString = 15,
  TypeVersion = 16,
  TypeObjectPointer = 17,
};

}  // namespace core::xfer
