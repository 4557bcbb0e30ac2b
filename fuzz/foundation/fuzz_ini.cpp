// game.ini text of any shape must parse without a crash, and lookups over the result must work.
#include <cstddef>
#include <cstdint>

#include "app/ini_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniStore store;
  parseIni(reinterpret_cast<const char*>(data), size, store);
  // A second image continues the same store, as an include does.
  parseIni(reinterpret_cast<const char*>(data), size / 2, store);
  for (const auto& [section, entries] : store.sections)
    for (const auto& [key, value] : entries) (void)parseIniInt(value.c_str());
  return 0;
}
