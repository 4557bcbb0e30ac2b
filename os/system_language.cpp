/*
 * Maps the locale variables to one of three languages, using the leading ASCII letters of the
 * first non-empty value.
 */
#include "os/system_language.h"

#include <cstdlib>
#include <string>

namespace os {

SystemLanguage systemLanguage() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return SystemLanguage::Other;
  // The language code is the leading letters, before "_territory", ".codeset" or "@modifier".
  std::string code;
  // OR with 0x20 lowers ASCII letters, and the loop stops at the first non-letter, so
  // "de_DE.UTF-8" gives "de".
  for (const char* p = value; (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'); ++p)
    code += static_cast<char>(*p | 0x20);
  if (code == "en") return SystemLanguage::English;
  if (code == "de") return SystemLanguage::German;
  if (code == "zh") return SystemLanguage::Chinese;
  // "C" gives "c" and "POSIX" gives "posix", and neither matches.
  return SystemLanguage::Other;
}

}  // namespace os
