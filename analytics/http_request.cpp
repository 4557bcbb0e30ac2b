/*
 * Runs one blocking libcurl transfer per call: performTransfer makes an easy handle, points its
 * write callback at a capped reply buffer, attaches a MIME post built from a Form that has fields,
 * and hooks the progress callback to an abort flag when one is given. The unique_ptr deleters free
 * the handle and the MIME structure on every return path. performRequest passes the resulting
 * status, HTTP code and body to buildResponse.
 */
#include "analytics/http_request.h"

#include <memory>

namespace Tracker {

namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using MimeHandle = std::unique_ptr<curl_mime, MimeDeleter>;

MimeHandle buildMime(CURL* handle, const Form& form) {
  MimeHandle mime(curl_mime_init(handle));
  if (!mime) return mime;
  for (const Form::Field& field : form.fields()) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    if (!part) return MimeHandle();
    curl_mime_name(part, field.name.c_str());
    curl_mime_data(part, field.contents.data(), field.contents.size());
  }
  return mime;
}

// A nonzero return makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK, so setting the
// flag ends a running request at its next progress call.
int abortProgress(void* abortFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* abort = static_cast<const std::atomic<bool>*>(abortFlag);
  return abort->load(std::memory_order_acquire) ? 1 : 0;
}

}  // namespace

void stackTraceForm(Form& form, const std::string& text) { form.addField("stacktrace", text); }

size_t writeCallback(char* bytes, size_t size, size_t count, void* replyBuffer) {
  auto* buffer = static_cast<ReplyBuffer*>(replyBuffer);
  size_t n = size * count;
  // Written as a subtraction so nothing overflows: with cap 1048576 and 1048000 bytes held, a
  // 1000-byte chunk fails because 1048000 > 1047576; returning fewer bytes than given makes
  // libcurl end the transfer with a write error.
  if (n > buffer->cap || buffer->data.size() > buffer->cap - n) return 0;
  buffer->data.append(bytes, n);
  return n;
}

TransferResult performTransfer(const std::string& url, const Form* form, const TransferOptions& options) {
  TransferResult result;
  MimeHandle mime;  // outlives the handle that points at it
  EasyHandle handle(curl_easy_init());
  if (!handle) return result;
  ReplyBuffer reply;
  reply.cap = options.maxReplyBytes;
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeCallback);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
  if (form && !form->empty()) {
    mime = buildMime(h, *form);
    // A MIME structure that could not be built returns the default result, status NoHandle, and
    // nothing is sent.
    if (!mime) return result;
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  }
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  // Keeps libcurl from using signals for its timeouts, which a program with several threads needs.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  if (options.abort) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, options.abort);
  } else {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
  }
  result.code = curl_easy_perform(h);
  if (result.code == CURLE_OK) {
    result.status = TransferStatus::Done;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.httpCode);
    result.body = std::move(reply.data);
  } else {
    result.status = TransferStatus::Failed;
  }
  return result;
}

std::shared_ptr<CTrackerResponse> performRequest(const std::string& url, const Form* form,
                                                 const TransferOptions& options) {
  TransferResult transfer = performTransfer(url, form, options);
  return buildResponse(transfer.status, transfer.httpCode, transfer.body);
}

}  // namespace Tracker
