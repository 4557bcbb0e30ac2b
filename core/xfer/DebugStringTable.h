#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace core::xfer {

// Intern table of the saver's debug texts: each distinct text gets the next index, the empty text index 0.
class DebugStringTable {
 public:
  DebugStringTable();

  // The index of the text, entering it when it is new.
  uint32_t Intern(std::string_view text);
  uint32_t Count() const { return static_cast<uint32_t>(texts_.size()); }
  std::string_view Text(uint32_t index) const;

  // SuperFastHash over the bytes, started from 0 instead of the length (so the empty text hashes to 0).
  static uint32_t Hash(std::string_view text);

 private:
  static constexpr uint32_t kBuckets = 7919;  // a prime
  static constexpr uint32_t kEntriesPerBlock = 32;
  static constexpr int32_t kNone = -1;

  struct Span {
    uint32_t offset;
    uint32_t length;
  };
  struct Entry {
    int32_t next;
    uint32_t index;
  };

  std::vector<char> pool_;  // texts one after another, each followed by NUL
  std::vector<Span> texts_;
  std::vector<Entry> entries_;
  std::vector<int32_t> buckets_;
};

}  // namespace core::xfer
