/*
 * Wraps vsnprintf and leaves an empty text when formatting itself fails.
 */
#include "core/xfer/ErrorText.h"

#include <cstdio>

namespace core::xfer {

void FormatText(char* buffer, size_t size, const char* format, va_list args) {
  if (std::vsnprintf(buffer, size, format, args) < 0) buffer[0] = '\0';
}

}  // namespace core::xfer
