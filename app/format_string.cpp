#include "app/format_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void formatString(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, kFormatStringSize, format, args);
  va_end(args);
}

void formatTwoStrings(char* buffer, std::size_t size, const char* format, const char* first, const char* second) {
  if (size == 0) return;
  std::size_t used = 0;
  auto append = [&](const char* text, std::size_t length) {
    std::size_t room = size - 1 - used;
    if (length > room) length = room;
    std::memcpy(buffer + used, text, length);
    used += length;
  };
  const char* arguments[2] = {first ? first : "", second ? second : ""};
  int next = 0;
  for (const char* p = format ? format : ""; *p && used < size - 1; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      append("%", 1);
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && next < 2) {
      append(arguments[next], std::strlen(arguments[next]));
      ++next;
      ++p;
    } else {
      append(p, 1);
    }
  }
  buffer[used] = '\0';
}
