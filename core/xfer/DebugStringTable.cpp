/*
 * Hashes and interns debug texts. Intern looks a text up in a fixed array of buckets with chained
 * entries; a text that is absent is appended to one character pool and gets the next index. Text
 * returns views into the pool, so a view stays valid only until the pool next grows.
 */
#include "core/xfer/DebugStringTable.h"

namespace core::xfer {

namespace {

// Reads two bytes as a little-endian 16-bit value, whatever the host byte order.
uint32_t Get16(const unsigned char* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }

// A byte as the published algorithm reads it: sign-extended.
uint32_t SignedByte(unsigned char c) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))); }

}  // namespace

uint32_t DebugStringTable::Hash(std::string_view text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t blocks = text.size() >> 2;
  const size_t rest = text.size() & 3;
  uint32_t hash = 0;
  // The empty text hashes to 0 and so always lands in bucket 0.
  if (text.empty()) return 0;
  for (; blocks > 0; --blocks, data += 4) {
    hash += Get16(data);
    const uint32_t tmp = (Get16(data + 2) << 11) ^ hash;
    hash = (hash << 16) ^ tmp;
    hash += hash >> 11;
  }
  switch (rest) {
    case 3:
      hash += Get16(data);
      hash ^= hash << 16;
      hash ^= SignedByte(data[2]) << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += Get16(data);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += SignedByte(data[0]);
      hash ^= hash << 10;
      hash += hash >> 1;
      break;
  }
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash;
}

DebugStringTable::DebugStringTable() : buckets_(kBuckets, kNone) { Intern({}); }

uint32_t DebugStringTable::Intern(std::string_view text) {
  // A reference to the bucket head, so the new entry can be linked in at the front below.
  int32_t& head = buckets_[Hash(text) % kBuckets];
  for (int32_t at = head; at != kNone; at = entries_[at].next) {
    if (Text(entries_[at].index) == text) return entries_[at].index;
  }
  const auto index = static_cast<uint32_t>(texts_.size());
  texts_.push_back({static_cast<uint32_t>(pool_.size()), static_cast<uint32_t>(text.size())});
  pool_.insert(pool_.end(), text.begin(), text.end());
  pool_.push_back('\0');
  // Capacity grows in fixed steps of 32 entries instead of by push_back's own growth.
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + kEntriesPerBlock);
  entries_.push_back({head, index});
  head = static_cast<int32_t>(entries_.size() - 1);
  return index;
}

std::string_view DebugStringTable::Text(uint32_t index) const {
  const Span& span = texts_.at(index);
  return {pool_.data() + span.offset, span.length};
}

}  // namespace core::xfer
