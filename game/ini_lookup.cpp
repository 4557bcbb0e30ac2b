/*
 * Thin wrappers over getIniValue that take string sections and turn a value into text that is
 * never null, a presence test, a number or a played sample.
 */
#include "game/ini_lookup.h"

#include "app/ini_store.h"
#include "app/play_sample.h"
#include "framework/base/CCNumberParse.h"

std::string iniText(const std::string& section, const char* key, int index, const char* def) {
  const char* value = getIniValue(section.c_str(), key, index, def);
  return value ? value : "";
}

bool iniHas(const std::string& section, const char* key, int index) {
  // A null default makes a missing key come back as null.
  return getIniValue(section.c_str(), key, index, nullptr) != nullptr;
}

double iniNumber(const std::string& section, const char* key, int index, const char* def) {
  return cocos2d::ccAtof(getIniValue(section.c_str(), key, index, def));
}

bool playIniSample(const std::string& section, const char* key, int index) {
  const char* value = getIniValue(section.c_str(), key, index, nullptr);
  if (!value) return false;
  playSample(value);
  return true;
}
