// The offline queue file as read back at start-up.
#include "analytics/queue_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  for (const Tracker::QueueLine& line : Tracker::parseQueueLines(content)) {
    if (!Tracker::isResendableLine(line.text)) __builtin_trap();
    // Where a line starts is where a resend marks it let go: it must be that line, whole, with its line feed.
    if (content.substr(line.offset, line.text.size() + 1) != line.text + "\n") __builtin_trap();
  }
  return 0;
}
