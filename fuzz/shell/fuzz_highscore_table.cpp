// Table files from the data folder: any bytes decode to whole, terminated entries, re-encode consistently, and
// show as well-formed UTF-8 names of at most 15 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/text/Utf8.h"
#include "menu/highscore_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  HighscoreTable table = decodeHighscoreTable(bytes);
  if (table.size() > kMaxHighscoreEntries) std::abort();
  for (const HighscoreEntry& entry : table) {
    if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) std::abort();
    const std::string shown = shownHighscoreName(entry);
    if (shown.size() > kHighscoreNameBytes || cocos2d::validUtf8(shown) != shown) std::abort();
  }
  if (decodeHighscoreTable(encodeHighscoreTable(table)).size() != table.size()) std::abort();
  insertHighscore(table, makeHighscoreEntry(bytes, 1, 100));
  return 0;
}
