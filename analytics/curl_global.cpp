/*
 * Guards libcurl's process-wide setup with one mutex and a ready flag, so repeated init or cleanup
 * does nothing, and an init that failed is tried again by the next call.
 */
#include "analytics/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace Tracker {

namespace {
std::mutex g_curlGlobalMutex;
bool g_curlGlobalReady = false;
}  // namespace

bool initCurlGlobal() {
  std::lock_guard<std::mutex> lock(g_curlGlobalMutex);
  if (!g_curlGlobalReady) g_curlGlobalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return g_curlGlobalReady;
}

void cleanupCurlGlobal() {
  std::lock_guard<std::mutex> lock(g_curlGlobalMutex);
  if (g_curlGlobalReady) curl_global_cleanup();
  g_curlGlobalReady = false;
}

}  // namespace Tracker
