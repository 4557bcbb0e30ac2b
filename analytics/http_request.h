#pragma once

#include "analytics/tracker_response.h"

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Tracker {

// The fields of a multipart form post; the transfer turns them into libcurl's MIME parts.
class Form {
 public:
  struct Field {
    std::string name;
    std::string contents;
  };

  // Adds a field holding a copy of the text.
  void addField(const char* name, const std::string& contents) { m_fields.push_back({name, contents}); }
  const std::vector<Field>& fields() const { return m_fields; }
  bool empty() const { return m_fields.empty(); }

 private:
  std::vector<Field> m_fields;
};

// Adds the one field "stacktrace" of a crash report.
void stackTraceForm(Form& form, const std::string& text);

// The received body of one transfer, bounded: a transfer whose reply grows past the cap is aborted.
struct ReplyBuffer {
  std::string data;
  std::size_t cap = 1 << 20;
};

// libcurl write function; returns 0 (abort) once the reply would pass its cap.
size_t writeCallback(char* bytes, size_t size, size_t count, void* replyBuffer);

struct TransferOptions {
  long connectTimeoutMs = 30000;
  long timeoutMs = 60000;
  std::size_t maxReplyBytes = 1 << 20;
  // When set and true, a running transfer stops within about a second (shutdown).
  const std::atomic<bool>* abort = nullptr;
};

struct TransferResult {
  TransferStatus status = TransferStatus::NoHandle;
  CURLcode code = CURLE_OK;
  long httpCode = 0;
  std::string body;
};

// One blocking HTTP transfer: a GET, or a multipart POST when a form is given. Redirects are not followed.
TransferResult performTransfer(const std::string& url, const Form* form, const TransferOptions& options);

// One request to the analytics service, read into a response.
std::shared_ptr<CTrackerResponse> performRequest(const std::string& url, const Form* form,
                                                 const TransferOptions& options);

}  // namespace Tracker
