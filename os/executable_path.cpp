#include "os/executable_path.h"

#include <unistd.h>

#include <vector>

namespace os {

std::string executablePath() {
  // readlink does not report truncation, so grow the buffer until the link fits with room to spare.
  for (size_t capacity = 256; capacity <= (1u << 20); capacity *= 2) {
    std::vector<char> buffer(capacity);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
  }
  return {};
}

}  // namespace os
