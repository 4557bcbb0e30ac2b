#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string_view>

// The outcome of one request to the analytics service.
struct CTrackerResponse {
  bool success = false;
  int32_t errorCode = 1;
  Json::Value data;        // null unless the reply succeeded
  uint32_t dataSize = 0;   // members of an object, entries of an array, else 0
};

namespace Tracker {

// How a transfer ended, before its reply is read.
enum class TransferStatus { Done = 0, Failed = 1, NoHandle = 2 };

// Nesting deeper than this is refused by the reply parser, so a hostile reply cannot exhaust the stack.
constexpr int kMaxReplyDepth = 64;

// A failed response (error code 1), as for a transfer that did not complete.
std::shared_ptr<CTrackerResponse> failedResponse();

// Reads a reply: a completed transfer with a 2xx status and an empty body is success; a body must be a JSON
// object whose integral "Status" is 1 for success, else its integral "ErrorCode" (when not 0) or 1 is the
// error code. Anything malformed is a failure with error code 1; nothing here throws.
std::shared_ptr<CTrackerResponse> buildResponse(TransferStatus status, long httpCode, std::string_view body);

}  // namespace Tracker
