// The update prompt's and the volume label's texts come from game.ini: any text formats within the buffer and
// stays terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/format_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string format(reinterpret_cast<const char*>(data), size);
  char buffer[kFormatStringSize + 1];
  buffer[kFormatStringSize] = 'x';
  formatTwoStrings(buffer, kFormatStringSize, format.c_str(), "1.2", "1.0");
  if (buffer[kFormatStringSize] != 'x' || std::strlen(buffer) >= kFormatStringSize) std::abort();
  formatOneNumber(buffer, kFormatStringSize, format.c_str(), -2147483647 - 1);
  if (buffer[kFormatStringSize] != 'x' || std::strlen(buffer) >= kFormatStringSize) std::abort();
  return 0;
}
