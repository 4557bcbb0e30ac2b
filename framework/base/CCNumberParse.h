#pragma once
// Number parsing and formatting that ignore the process locale: game.ini and particle files always use '.'
// (or a ',' that CCString::floatValue turns into one), whatever LC_NUMERIC says.

#include <cstdarg>
#include <string>

namespace cocos2d {

// atof in the "C" locale: leading blanks, an optional sign, digits, '.', exponent; 0 when nothing parses.
double ccAtof(const char* text);
// vsnprintf in the "C" locale, into a std::string of any length.
std::string ccFormatV(const char* format, va_list args);
std::string ccFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cocos2d
