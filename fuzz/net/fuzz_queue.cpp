// The offline queue file as read back at start-up.
#include "analytics/queue_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : Tracker::parseQueueFile(content)) {
    if (!Tracker::isResendableLine(line)) __builtin_trap();
  }
  return 0;
}
