#pragma once
// game.ini values as the game layers read them: texts that are never null, presence tests and numbers.

#include <string>

// The value, def when the key is missing ("" for a null def).
std::string iniText(const std::string& section, const char* key, int index, const char* def = "");

bool iniHas(const std::string& section, const char* key, int index);

// The value read as a number, def when the key is missing.
double iniNumber(const std::string& section, const char* key, int index, const char* def);

// Plays the sample the value names; false when the key is missing.
bool playIniSample(const std::string& section, const char* key, int index);
