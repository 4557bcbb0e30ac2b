#include "app/update_check.h"

#include "analytics/crash_signal_stack.h"
#include "analytics/curl_global.h"
#include "analytics/http_request.h"
#include "os/executable_version.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

const char* const kDefaultSite = "http://www.ostrevale.com/";
const char* const kGameIdentifier = "brelloquin_free";
// The reply is one character and a number; anything longer is no reply of the site's.
constexpr std::size_t kMaxVersionReplyBytes = 4096;

uint32_t g_exeVersion = 0;
std::string g_versionReply;
// The only hand-over to the main thread: written with release after the reply, read with acquire.
std::atomic<uint8_t> g_versionReplyReady{0};

std::thread g_versionWorker;
std::mutex g_workerMutex;
std::condition_variable g_workerWake;
bool g_stopRequested = false;
std::atomic<bool> g_abortTransfer{false};
std::atomic<bool> g_workerRunning{false};

struct RunningMark {
  ~RunningMark() { g_workerRunning.store(false, std::memory_order_release); }
};

// A worker still joinable when the program's statics go would end the process; shut-down joins it at the
// latest here (declared after everything it uses, so destroyed before them).
struct WorkerJoiner {
  ~WorkerJoiner() { stopVersionCheck(); }
} g_workerJoiner;

void versionCheckThread(std::string url, VersionCheckSettings settings) {
  RunningMark running;
  {
    std::unique_lock<std::mutex> lock(g_workerMutex);
    if (g_workerWake.wait_for(lock, settings.delay, [] { return g_stopRequested; })) return;
  }
  Tracker::TransferOptions options;
  options.connectTimeoutMs = settings.connectTimeoutMs;
  options.timeoutMs = settings.timeoutMs;
  options.maxReplyBytes = kMaxVersionReplyBytes;
  options.abort = &g_abortTransfer;
  try {
    Tracker::TransferResult result = Tracker::performTransfer(url, nullptr, options);
    // 301 counts as a good reply too (its body is the answer); redirections are not followed.
    if (result.status == Tracker::TransferStatus::Done && (result.httpCode == 200 || result.httpCode == 301)) {
      g_versionReply = std::move(result.body);
      g_versionReplyReady.store(1, std::memory_order_release);
    }
  } catch (...) {
    // No memory for the reply: no prompt, as for any failed check.
  }
}

// The packed version at the start of text: leading blanks, then decimal digits up to the first other
// character. 0 (no version) without digits, after a sign, or when the number does not fit 32 bits: read with
// wrap-around or saturation, such a reply would offer a version that nobody released.
uint32_t leadingVersion(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + static_cast<uint64_t>(*text - '0');
    if (value > 0xFFFFFFFFu) return 0;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::string makerSiteUrl() {
  const char* site = std::getenv("BRELLOQUIN_SITE");
  if (!site || !*site) return kDefaultSite;
  std::string url = site;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) url = "http://" + url;
  if (url.back() != '/') url += '/';
  return url;
}

VersionCheckSettings defaultVersionCheckSettings() {
  VersionCheckSettings settings;
  settings.version = os::executableVersion();
  settings.siteUrl = makerSiteUrl();
  return settings;
}

void startVersionCheck() { startVersionCheck(defaultVersionCheckSettings()); }

void startVersionCheck(const VersionCheckSettings& settings) {
  if (g_versionWorker.joinable()) return;
  g_exeVersion = settings.version;
  g_versionReply.clear();
  g_versionReplyReady.store(0, std::memory_order_relaxed);
  if (g_exeVersion == 0) return;
  char query[200];
  formatString200(query, "version.php?game=%s&have=%u", kGameIdentifier, static_cast<unsigned>(g_exeVersion));
  // Normally done by main already; repeated here so the worker never races libcurl's lazy set-up.
  Tracker::initCurlGlobal();
  {
    std::lock_guard<std::mutex> lock(g_workerMutex);
    g_stopRequested = false;
  }
  g_abortTransfer.store(false);
  g_workerRunning.store(true);
  try {
    g_versionWorker = startThreadWithSignalStack(
        [url = settings.siteUrl + query, settings] { versionCheckThread(url, settings); });
  } catch (const std::system_error&) {
    g_workerRunning.store(false);
    // No thread, no check: start-up goes on.
  }
}

bool checkNewVersion(std::string& have, std::string& found) {
  if (g_versionReplyReady.load(std::memory_order_acquire) == 0) return false;
  g_versionReplyReady.store(0, std::memory_order_relaxed);
  if (g_versionReply.empty() || g_versionReply[0] != '1') return false;
  // Without a readable version after the '1' there is nothing to offer.
  const uint32_t newest = leadingVersion(g_versionReply.c_str() + 1);
  if (newest == 0) return false;
  char text[20];
  formatString20(text, "%u.%u", static_cast<unsigned>(g_exeVersion >> 16), static_cast<unsigned>(g_exeVersion & 0xFFFF));
  have = text;
  formatString20(text, "%u.%u", static_cast<unsigned>(newest >> 16), static_cast<unsigned>(newest & 0xFFFF));
  found = text;
  return true;
}

bool versionReplyWaiting() { return g_versionReplyReady.load(std::memory_order_acquire) != 0; }

bool versionCheckDone() { return !g_workerRunning.load(std::memory_order_acquire); }

void stopVersionCheck() {
  {
    std::lock_guard<std::mutex> lock(g_workerMutex);
    g_stopRequested = true;
  }
  g_workerWake.notify_all();
  g_abortTransfer.store(true);
  if (g_versionWorker.joinable()) g_versionWorker.join();
}

void formatString200(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, 200, format, args);
  va_end(args);
}

void formatString20(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, 20, format, args);
  va_end(args);
}
