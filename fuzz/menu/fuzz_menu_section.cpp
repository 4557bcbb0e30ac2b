// Any game.ini text must read as menu sections, colours and transition values without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "menu/colors.h"
#include "menu/menu_section.h"
#include "menu/transition_value.h"

// The shared store is cleared and a new file begun before parsing, so sections left by earlier
// inputs never reach this run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniStore& store = getIniStore();
  store.sections.clear();
  store.beginFile();
  parseIni(reinterpret_cast<const char*>(data), size, store);
  // Section names are gathered while each value is run through every value parser. Each section is
  // then read as a menu section with both values of the reader's flag.
  std::vector<std::string> sections;
  for (const auto& [section, entries] : store.sections) {
    sections.push_back(section);
    for (const auto& [key, value] : entries) {
      // Three colour and alpha slots; the 3 passed to parseColors matches these arrays' length.
      cocos2d::ccColor3B colours[3];
      GLubyte alphas[3];
      (void)parseColors(value.c_str(), colours, alphas, 3);
      (void)parseTransitionValue(value.c_str());
      (void)unescapeMenuText(value.c_str());
    }
  }
  for (const std::string& section : sections) {
    (void)readMenuSection(MenuSectionReader(section), false);
    (void)readMenuSection(MenuSectionReader(section), true);
  }
  return 0;
}
