#include "analytics/tracker_response.h"

#include <json/reader.h>

#include <memory>
#include <string>

namespace Tracker {

namespace {

bool parseObject(std::string_view body, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kMaxReplyDepth;
  builder["collectComments"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors)) return false;
  return root.isObject();
}

const Json::Value* memberOf(const Json::Value& root, const char* name) {
  return root.find(name, name + std::char_traits<char>::length(name));
}

// A member counts only when it holds an integer that fits; a string, array or fraction does not.
bool integralMember(const Json::Value& root, const char* name, int& out) {
  const Json::Value* member = memberOf(root, name);
  if (!member || !member->isInt()) return false;
  if (member->isDouble() && member->asDouble() != static_cast<double>(member->asInt())) return false;
  out = member->asInt();
  return true;
}

}  // namespace

std::shared_ptr<CTrackerResponse> failedResponse() {
  auto response = std::make_shared<CTrackerResponse>();
  response->success = false;
  response->errorCode = 1;
  return response;
}

std::shared_ptr<CTrackerResponse> buildResponse(TransferStatus status, long httpCode, std::string_view body) {
  auto response = failedResponse();
  // An error status from a proxy or an outage is no delivery, even with an empty body.
  if (status != TransferStatus::Done || httpCode < 200 || httpCode > 299) return response;
  if (body.empty()) {
    response->success = true;
    response->errorCode = 0;
    return response;
  }
  try {
    Json::Value root;
    if (!parseObject(body, root)) return response;
    int replyStatus = 0;
    int errorCode = 0;
    bool haveStatus = integralMember(root, "Status", replyStatus);
    bool haveError = integralMember(root, "ErrorCode", errorCode);
    if (haveStatus && replyStatus == 1) {
      const Json::Value* data = memberOf(root, "Data");
      response->success = true;
      response->errorCode = haveError ? errorCode : 0;
      if (data) {
        response->data = *data;
        response->dataSize = (data->isArray() || data->isObject()) ? data->size() : 0;
      }
    } else {
      response->errorCode = (haveError && errorCode != 0) ? errorCode : 1;
    }
  } catch (...) {
    // jsoncpp reports misuse by exceptions; a reply must never take the game down.
    return failedResponse();
  }
  return response;
}

}  // namespace Tracker
