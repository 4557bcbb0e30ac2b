/*
 * Reads INI text into an IniStore and answers lookups from the shared store. parseIni splits the
 * data into lines, and parseLine turns each line into a section, name and value for addEntry,
 * which turns a parenthesised part of the name into a numeric index. getIniStore loads once:
 * game.ini first, then the files named in [load_ini] sections, breadth-first. getIniValue tries
 * language- and platform-suffixed forms of a key before the bare key.
 */
#include "app/ini_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "framework/platform/CCFileUtils.h"
#include "os/system_language.h"

namespace {

constexpr size_t kMaxLineLength = 1999;    // bytes of a line that are parsed; the rest is skipped
constexpr size_t kMaxSectionLength = 49;   // bytes of a section name that are kept
// Includes that name each other in a diamond can multiply the loads; past this many, stop and say so.
constexpr size_t kMaxFileLoads = 1000;

bool isBlank(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

int32_t saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Walks text[0, length) for wanted; stops early at the end or at a ';' that follows a blank (an inline
// comment). Returns the stop position.
size_t scan(const char* text, size_t length, char wanted) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == wanted) return i;
    // Example: in "a = 1 ;note" the ';' after a blank ends the value at "1", but "a=x;y" keeps its
    // ';'.
    if (text[i] == ';' && i > 0 && isBlank(text[i - 1])) return i;
  }
  return length;
}

void parseLine(const char* line, size_t length, std::string& section, IniStore& store) {
  while (length > 0 && isBlank(line[length - 1])) --length;
  while (length > 0 && isBlank(*line)) {
    ++line;
    --length;
  }
  if (length == 0 || line[0] == ';' || line[0] == '#') return;

  if (line[0] == '[') {
    // close counts from line, so it indexes the ']'. A header without a ']', or one cut by an
    // inline comment, leaves the section unchanged; names longer than 49 bytes are truncated.
    const size_t close = 1 + scan(line + 1, length - 1, ']');
    if (close < length && line[close] == ']') section.assign(line + 1, std::min(close - 1, kMaxSectionLength));
    return;
  }

  // '=' is preferred, and ':' is tried only when no '=' comes before an inline comment, so "a:b=c"
  // gives the name "a:b" and the value "c".
  size_t separator = scan(line, length, '=');
  if (separator >= length || line[separator] != '=') {
    separator = scan(line, length, ':');
    if (separator >= length || line[separator] != ':') return;
  }
  size_t nameLength = separator;
  while (nameLength > 0 && isBlank(line[nameLength - 1])) --nameLength;
  const char* value = line + separator + 1;
  size_t valueLength = length - separator - 1;
  while (valueLength > 0 && isBlank(*value)) {
    ++value;
    --valueLength;
  }
  // parseIni has already cut the line at any NUL, so this scan only finds an inline comment's ';'.
  valueLength = scan(value, valueLength, '\0');
  while (valueLength > 0 && isBlank(value[valueLength - 1])) --valueLength;

  const std::string name(line, nameLength);
  const std::string text(value, valueLength);
  store.addEntry(section.c_str(), name.c_str(), text.c_str());
}

struct FileData {
  std::unique_ptr<unsigned char[]> bytes;
  unsigned long size = 0;
};

FileData readResource(const char* name) {
  FileData file;
  file.bytes.reset(cocos2d::CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &file.size));
  return file;
}

void parseFile(const FileData& file, IniStore& store) {
  if (!file.bytes) return;
  store.beginFile();
  parseIni(reinterpret_cast<const char*>(file.bytes.get()), file.size, store);
}

}  // namespace

int32_t parseIniInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Example: "99999999999" is capped at 2^32 and saturates to 2147483647, or to -2147483648 with
    // a leading '-'.
    if (value > int64_t{1} << 32) {
      value = int64_t{1} << 32;  // far enough past the range to saturate either way
    }
  }
  return saturate(negative ? -value : value);
}

void IniStore::addEntry(const char* section, const char* name, const char* value) {
  if (!section) section = "";
  if (!name) name = "";
  if (!value) value = "";
  // The counter restarts whenever the section changes, so automatic indexes never carry over from
  // one section to another.
  if (currentSection != section) {
    currentSection = section;
    indexCounter = 0;
  }

  IniKey key;
  const char* open = std::strchr(name, '(');
  if (!open) {
    key.name = name;
    key.index = 0;
    indexCounter = 0;
  } else {
    // Example: after "a(3)", "b()" reuses index 3, "c(+)" gets 4 and "d(+2)" gets 7; a name
    // without '(' gets index 0 and resets the counter.
    if (open[1] == ')')
      key.index = indexCounter;
    else if (open[1] == '+')
      key.index = saturate(int64_t{parseIniInt(open + 2)} + 1 + indexCounter);
    else
      key.index = parseIniInt(open + 1);
    indexCounter = key.index;
    size_t length = static_cast<size_t>(open - name);
    while (length > 0 && name[length - 1] == ' ') --length;
    key.name.assign(name, length);
  }
  sections[currentSection][std::move(key)] = value;
}

const std::string* IniStore::find(const std::string& section, const std::string& name, int32_t index) const {
  auto s = sections.find(section);
  if (s == sections.end()) return nullptr;
  auto e = s->second.find(IniKey{name, index});
  return e == s->second.end() ? nullptr : &e->second;
}

std::string systemLanguageSuffix() {
  switch (os::systemLanguage()) {
    case os::SystemLanguage::English: return ".en";
    case os::SystemLanguage::German: return ".de";
    case os::SystemLanguage::Chinese: return ".zh";
    case os::SystemLanguage::Other: break;
  }
  return {};
}

IniStore& getIniStore() {
  static IniStore store;
  // Static initialisation runs this once, on the first call, so the language suffix is set before
  // game.ini is parsed.
  static const bool loaded = [] {
    store.languageSuffix = systemLanguageSuffix();
    loadGameIni(store);
    return true;
  }();
  (void)loaded;
  return store;
}

void parseIni(const char* data, size_t size, IniStore& store) {
  if (!data) return;
  std::string section;
  size_t pos = 0;
  bool firstLine = true;
  while (pos < size) {
    const void* newline = std::memchr(data + pos, '\n', size - pos);
    const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - data) : size;
    const char* line = data + pos;
    // Bytes beyond 1999 in a line are not parsed, yet pos still moves past the whole line.
    size_t length = std::min(end - pos, kMaxLineLength);
    // The line is text up to a NUL byte, as every name and value handed on is.
    if (const void* nul = std::memchr(line, '\0', length)) length = static_cast<size_t>(static_cast<const char*>(nul) - line);
    // A UTF-8 byte order mark is removed only from the first line.
    if (firstLine && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
      line += 3;
      length -= 3;
    }
    firstLine = false;
    parseLine(line, length, section, store);
    pos = newline ? end + 1 : size;
  }
}

void loadGameIni(IniStore& store) {
  store.sections.clear();
  std::deque<std::string> queue{"game.ini"};
  std::vector<std::string> loaded;
  while (!queue.empty()) {
    if (loaded.size() >= kMaxFileLoads) {
      std::fprintf(stderr, "game.ini: more than %zu include loads, the rest is skipped\n", kMaxFileLoads);
      break;
    }
    loaded.push_back(std::move(queue.front()));
    queue.pop_front();
    parseFile(readResource(loaded.back().c_str()), store);
    // Each file's [load_ini] entries are queued and the section is erased before the next file is
    // read, so no include list is read twice and none stays in the store.
    auto includes = store.sections.find("load_ini");
    if (includes == store.sections.end()) continue;
    for (const auto& [key, name] : includes->second) {
      bool seen = false;
      // Only names that are already loaded are skipped; a name queued twice before it loads is
      // loaded twice, which kMaxFileLoads bounds.
      for (const std::string& done : loaded) seen = seen || done == name;
      if (!seen) queue.push_back(name);
    }
    store.sections.erase(includes);
  }
}

void loadIniFile(const char* path, IniStore& store) {
  cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
  // Popup notification is switched off only for this read and restored before parsing.
  const bool notify = files->isPopupNotify();
  files->setPopupNotify(false);
  FileData file = readResource(path);
  files->setPopupNotify(notify);
  parseFile(file, store);
}

const char* getIniValue(const char* section, const char* key, int index, const char* def) {
  const IniStore& store = getIniStore();
  if (!section || !key) return def;
  auto s = store.sections.find(section);
  if (s == store.sections.end()) return def;
  const std::string base = key;
  // Example with suffix ".de" and key "title": tries "title.win32.de", then "title.de", then
  // "title.win32", then "title", and the first match wins.
  std::string forms[4];
  size_t count = 0;
  if (!store.languageSuffix.empty()) {
    forms[count++] = base + ".win32" + store.languageSuffix;
    forms[count++] = base + store.languageSuffix;
  }
  forms[count++] = base + ".win32";
  forms[count++] = base;
  for (size_t i = 0; i < count; ++i) {
    auto e = s->second.find(IniKey{forms[i], index});
    if (e != s->second.end()) return e->second.c_str();
  }
  return def;
}

// A value that is present but not numeric gives 0, not def.
int getIniInt(const char* section, const char* key, int index, int def) {
  const char* value = getIniValue(section, key, index, nullptr);
  return value ? parseIniInt(value) : def;
}
