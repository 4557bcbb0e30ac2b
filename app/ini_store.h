#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The key of one game.ini entry: the name without its index part, and the index.
struct IniKey {
  std::string name;
  int32_t index = 0;

  bool operator<(const IniKey& other) const {
    const int order = name.compare(other.name);
    return order != 0 ? order < 0 : index < other.index;
  }
  bool operator==(const IniKey& other) const { return index == other.index && name == other.name; }
};

// All game.ini text of the program: sections of indexed keys, as parsed from game.ini and its includes.
class IniStore {
 public:
  using Section = std::map<IniKey, std::string>;

  // Stores one entry of section. The name's index part gives the index: "key(N)" is N, "key()" repeats the
  // previous entry's index, "key(+)" is the previous index + 1, "key(+K)" the previous index + K + 1, and a name
  // without '(' is index 0 (and restarts the count). An existing value of the same key is replaced.
  void addEntry(const char* section, const char* name, const char* value);

  // The entry stored under exactly this key, or null.
  const std::string* find(const std::string& section, const std::string& name, int32_t index) const;

  // Forgets the previous entry, as at the start of a file: the next entry starts a section and counts from 0.
  void beginFile() {
    indexCounter = 0;
    currentSection.clear();
  }

  std::map<std::string, Section> sections;
  int32_t indexCounter = 0;     // index of the previous entry
  std::string currentSection;   // section of the previous entry
  std::string languageSuffix;   // ".en", ".de", ".zh" or empty
};

// The program's store; the first call takes the language suffix from the system language and loads game.ini.
IniStore& getIniStore();

// The language suffix of the system language: ".en", ".de", ".zh" or empty.
std::string systemLanguageSuffix();

// Empties the store and loads "game.ini" with the files named in its [load_ini] sections, breadth-first.
// An unreadable file is reported through the file utilities' notice box (when notices are on).
void loadGameIni(IniStore& store);

// Parses one more file into the store without emptying it; a missing file is silent.
void loadIniFile(const char* path, IniStore& store);

// Parses a file image (not zero-terminated) and hands every entry to store.addEntry.
void parseIni(const char* data, size_t size, IniStore& store);

// The value of key in section at index, trying key + ".win32" + language suffix, key + language suffix,
// key + ".win32" and key, in that order; def when none exists. The text stays valid until the store is
// reloaded or the entry stored again: copy it before either can happen.
const char* getIniValue(const char* section, const char* key, int index, const char* def);

// getIniValue read as a decimal integer (leading blanks, sign, digits; saturated to the int range; no
// number gives 0); def when the key is absent.
int getIniInt(const char* section, const char* key, int index, int def);

// Reads text as getIniInt does: leading white space, an optional sign, decimal digits, saturated to int32.
int32_t parseIniInt(const char* text);
