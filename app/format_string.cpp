/*
 * Formats text in two ways. formatString hands a format written in the program to vsnprintf.
 * formatTwoStrings and formatOneNumber copy a configured text through substitute, which replaces
 * only the expected placeholders with strings it is given, so the format never drives argument
 * reading.
 */
#include "app/format_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Copies format into buffer with "%%" as "%" and the first count placeholders "%<conversion>" replaced by
// arguments in order; every other '%' stays as it is written. Cut at the buffer, always terminated.
void substitute(char* buffer, std::size_t size, const char* format, char conversion, const char* const* arguments,
                int count) {
  if (size == 0) return;
  std::size_t used = 0;
  auto append = [&](const char* text, std::size_t length) {
    // used never exceeds size - 1, so room never wraps around and one byte always stays free for
    // the terminator.
    std::size_t room = size - 1 - used;
    if (length > room) length = room;
    std::memcpy(buffer + used, text, length);
    used += length;
  };
  int next = 0;
  for (const char* p = format ? format : ""; *p && used < size - 1; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      append("%", 1);
      ++p;
    } else if (p[0] == '%' && p[1] == conversion && next < count) {
      const char* argument = arguments[next] ? arguments[next] : "";
      append(argument, std::strlen(argument));
      ++next;
      ++p;
    } else {
      append(p, 1);
    }
  }
  buffer[used] = '\0';
}

}  // namespace

void formatString(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, kFormatStringSize, format, args);
  va_end(args);
}

void formatTwoStrings(char* buffer, std::size_t size, const char* format, const char* first, const char* second) {
  const char* arguments[2] = {first, second};
  substitute(buffer, size, format, 's', arguments, 2);
}

void formatOneNumber(char* buffer, std::size_t size, const char* format, int number) {
  // The number is turned into digits first, so substitute only ever copies strings.
  const std::string digits = std::to_string(number);
  const char* arguments[1] = {digits.c_str()};
  substitute(buffer, size, format, 'd', arguments, 1);
}
