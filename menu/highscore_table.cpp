/*
 * Writes highscore tables to data-folder files and reads them back, keeps tables ordered by score,
 * and stores the player's last name. A file has an eight-byte little-endian header of version and
 * count, followed by fixed records of name bytes, level and score. Names are cut only at UTF-8
 * character boundaries.
 */
#include "menu/highscore_table.h"

#include "app/data_folder.h"
#include "framework/text/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kTableVersion = 1;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = sizeof(HighscoreEntry);
// The name field offers at most 99 bytes of a stored name.
constexpr std::size_t kMaxUsernameBytes = 99;
const char* const kUsernameFile = "username";

void putWord(std::string& out, uint32_t value) {
  // Least significant byte first, so 1 is written as 01 00 00 00 on any host.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t getWord(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::string encodeHighscoreTable(const HighscoreTable& table) {
  std::string out;
  out.reserve(kHeaderBytes + kRecordBytes * table.size());
  putWord(out, kTableVersion);
  putWord(out, static_cast<uint32_t>(table.size()));
  for (const HighscoreEntry& entry : table) {
    out.append(entry.name, sizeof entry.name);
    putWord(out, static_cast<uint32_t>(entry.level));
    putWord(out, static_cast<uint32_t>(entry.score));
  }
  return out;
}

HighscoreTable decodeHighscoreTable(const std::string& bytes) {
  HighscoreTable table;
  if (bytes.size() < kHeaderBytes) return table;
  std::size_t count = getWord(bytes, 4);
  // The count is capped by the records actually present and by the table maximum, so a short or
  // damaged file is never read past its end.
  count = std::min({count, (bytes.size() - kHeaderBytes) / kRecordBytes, kMaxHighscoreEntries});
  table.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderBytes + i * kRecordBytes;
    HighscoreEntry& entry = table[i];
    std::memcpy(entry.name, bytes.data() + at, sizeof entry.name);
    // Forces a terminator, because a stored name may fill every byte.
    entry.name[sizeof entry.name - 1] = '\0';
    entry.level = static_cast<int32_t>(getWord(bytes, at + 16));
    entry.score = static_cast<int32_t>(getWord(bytes, at + 20));
  }
  return table;
}

HighscoreTable readHighscoreTable(const std::string& name) {
  std::string bytes;
  if (!readDataFile(name, bytes)) return {};
  return decodeHighscoreTable(bytes);
}

bool writeHighscoreTable(const std::string& name, const HighscoreTable& table) {
  const std::string bytes = encodeHighscoreTable(table);
  return writeDataFile(name, bytes.data(), bytes.size());
}

std::string cutAtCharacter(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the lead byte of the character that the cut would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

HighscoreEntry makeHighscoreEntry(const std::string& name, int32_t level, int32_t score) {
  HighscoreEntry entry{};
  // Everything from the first NUL on is dropped before the cut, and entry{} zeroes the rest of the
  // name buffer.
  const std::string kept = cutAtCharacter(name.substr(0, name.find('\0')), kHighscoreNameBytes);
  std::memcpy(entry.name, kept.data(), kept.size());
  entry.level = level;
  entry.score = score;
  return entry;
}

std::string shownHighscoreName(const HighscoreEntry& entry) {
  const std::string stored(entry.name, strnlen(entry.name, sizeof entry.name));
  return cutAtCharacter(cocos2d::validUtf8(stored), kHighscoreNameBytes);
}

bool scoreEntersTable(const HighscoreTable& table, int32_t score) {
  // Only a full table can refuse a score, and a score equal to the last entry still gets in.
  return !(table.size() == kHighscoreTableSize && score < table.back().score);
}

void insertHighscore(HighscoreTable& table, const HighscoreEntry& entry) {
  if (table.size() >= kHighscoreTableSize) table.pop_back();
  // The new entry goes before the first entry with a score no higher, so among equal scores the
  // newest ranks first.
  auto at = std::find_if(table.begin(), table.end(), [&](const HighscoreEntry& e) { return e.score <= entry.score; });
  table.insert(at, entry);
}

bool readUsername(std::string& name) {
  name.clear();
  std::string bytes;
  if (!readDataFile(kUsernameFile, bytes)) return false;
  bytes = bytes.substr(0, bytes.find('\0'));
  name = cutAtCharacter(bytes, kMaxUsernameBytes);
  return true;
}

bool writeUsername(const std::string& name) {
  const std::string text = name.substr(0, name.find('\0'));
  // The terminating NUL is written too, and readUsername removes it by cutting at the first NUL.
  return writeDataFile(kUsernameFile, text.c_str(), text.size() + 1);
}
