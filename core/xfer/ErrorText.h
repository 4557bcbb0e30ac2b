#pragma once

#include <cstdarg>
#include <cstddef>

namespace core::xfer {

constexpr size_t kErrorTextSize = 256;

// printf-style formatting into a fixed buffer; a longer result is cut, the text always ends with NUL.
void FormatText(char* buffer, size_t size, const char* format, va_list args);

}  // namespace core::xfer
