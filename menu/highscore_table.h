#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One row of a highscore table, laid out as in the table file.
struct HighscoreEntry {
  char name[16];  // NUL-terminated, at most 15 bytes of UTF-8
  int32_t level;
  int32_t score;
};
static_assert(sizeof(HighscoreEntry) == 24, "a table record is 24 bytes");

using HighscoreTable = std::vector<HighscoreEntry>;

// A table that holds this many entries is full: a lower score does not enter it.
inline constexpr std::size_t kHighscoreTableSize = 10;
// Most entries a table file is read with; a damaged count never asks for more memory than this.
inline constexpr std::size_t kMaxHighscoreEntries = 1000;
// Bytes of a name kept in a table entry.
inline constexpr std::size_t kHighscoreNameBytes = 15;

// The table file: version 1, the entry count, then the 24-byte records, all little-endian.
std::string encodeHighscoreTable(const HighscoreTable& table);
// Reads what a table file holds: the count is trusted only as far as whole records follow it (and at most
// kMaxHighscoreEntries); a file shorter than its header is an empty table; every name ends within its 16 bytes.
HighscoreTable decodeHighscoreTable(const std::string& bytes);

// The table stored under name ("h-normal", "h-zen", "h-test") in the data folder; empty when there is none.
HighscoreTable readHighscoreTable(const std::string& name);
// Replaces the table file atomically; false when it cannot be written (the game goes on).
bool writeHighscoreTable(const std::string& name, const HighscoreTable& table);

// A new entry with the name cut to at most 15 bytes at a whole UTF-8 character, zero-padded.
HighscoreEntry makeHighscoreEntry(const std::string& name, int32_t level, int32_t score);

// False when the table is full and the score is below its last entry (an equal score still enters).
bool scoreEntersTable(const HighscoreTable& table, int32_t score);

// Stores a new entry the way the entry scene does: a table of 10 or more loses its last entry, then the entry
// goes before the first one whose score is lower or equal.
void insertHighscore(HighscoreTable& table, const HighscoreEntry& entry);

// The name as the table shows it: each byte that is not part of a UTF-8 character shows as U+FFFD, and the
// result is cut like any stored name (15 bytes, whole characters), so it stays within the name column.
std::string shownHighscoreName(const HighscoreEntry& entry);

// The longest prefix of text, at most maxBytes long, that does not end inside a UTF-8 character.
std::string cutAtCharacter(const std::string& text, std::size_t maxBytes);

// The name last entered (the "username" file, up to its first NUL and at most 99 bytes); empty when none.
bool readUsername(std::string& name);
// Stores the name with its terminating NUL; false when it cannot be written.
bool writeUsername(const std::string& name);
