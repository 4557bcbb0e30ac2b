#pragma once

// Small helpers shared by the transfer tests: hex notation for expected bytes and one-call save/load.

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/stream/BinaryReadMemory.h"
#include "core/stream/BinaryWriteMemory.h"
#include "core/xfer/Load.h"
#include "core/xfer/SaveWithBlockNoTag.h"

namespace xfer_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

inline std::string ToHex(const Bytes& bytes) {
  std::string out;
  char buffer[4];
  for (uint8_t byte : bytes) {
    std::snprintf(buffer, sizeof buffer, out.empty() ? "%02X" : " %02X", byte);
    out += buffer;
  }
  return out;
}

inline std::string ErrorText(const char* error) { return error ? error : ""; }

// Runs `routine` on a fresh block writer (destroyed before the bytes are taken) and returns what it wrote.
template <class Routine>
Bytes SaveBytes(Routine routine, uint32_t flags = core::xfer::ModeBlock, uint32_t capacity = 1u << 20) {
  Bytes block(capacity);
  core::stream::BinaryWriteMemory stream(block.data(), capacity);
  {
    core::xfer::SaveWithBlockNoTag saver(core::xfer::kModeSave, flags, stream);
    routine(static_cast<core::xfer::VirtualBase&>(saver));
  }
  block.resize(stream.GetSize());
  return block;
}

// Runs `routine` on a loader over `bytes`; returns the loader's error text ("" for none).
template <class Routine>
std::string LoadBytes(const Bytes& bytes, uint32_t flags, Routine routine) {
  core::stream::BinaryReadMemory stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  core::xfer::Load loader(core::xfer::kModeLoad, flags, stream);
  routine(static_cast<core::xfer::VirtualBase&>(loader));
  return ErrorText(loader.GetError());
}

}  // namespace xfer_test
