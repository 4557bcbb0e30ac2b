// The analytics service's replies: received in pieces through the write callback, then read as JSON.
#include "analytics/http_request.h"
#include "analytics/tracker_response.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tracker::ReplyBuffer buffer;
  buffer.cap = 4096;
  // Feed the bytes in uneven pieces, as a network would.
  size_t at = 0;
  size_t piece = 1;
  while (at < size) {
    size_t n = size - at < piece ? size - at : piece;
    if (Tracker::writeCallback(reinterpret_cast<char*>(const_cast<uint8_t*>(data + at)), 1, n, &buffer) != n) break;
    at += n;
    piece = piece * 3 + 1;
  }
  auto response = Tracker::buildResponse(Tracker::TransferStatus::Done, 200, buffer.data);
  if (response->success && response->dataSize > 0 && response->data.isNull()) __builtin_trap();
  return 0;
}
