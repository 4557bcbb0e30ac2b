/*
 * Builds the process's single analytics core. The constructor validates the settings, claims the
 * process-wide instance slot, configures the shared request manager and log, then starts the
 * thread that advances the timers once per clock tick. The destructor frees the slot and tears
 * these down in reverse order. CheckConnection resends stored queries when the status changes to
 * connected, and ErrorReportUrl builds the crash report address from the settings.
 */
#include "analytics/tracker.h"

#include "analytics/crash_signal_stack.h"
#include "analytics/curl_global.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <system_error>

namespace Tracker {

namespace {
std::atomic<CTracker*> g_instance{nullptr};
}  // namespace

void SAutoUpdate::operator()() const {
  Clock& clock = core->GetClock();
  double last = clock.stopwatchSeconds();
  // Runs until waitTick returns false, which happens after the destructor interrupts the clock.
  // Elapsed is measured from the previous pass, so a late tick advances the timers by more.
  while (clock.waitTick(core->m_settings.tick)) {
    double now = clock.stopwatchSeconds();
    double elapsed = now - last;
    last = clock.stopwatchSeconds();
    // A failed update is printed and the loop goes on, so one throwing timer does not end the
    // thread.
    try {
      core->Timers().Update(static_cast<float>(elapsed));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "analytics: timer update failed: %s\n", e.what());
    }
  }
}

CTracker::CTracker(int gameId, const std::string& guid) : CTracker(defaultSettings(gameId, guid)) {}

CTracker::CTracker(const Settings& settings, std::unique_ptr<CConnectionInfoBase> connection)
    : m_settings(settings) {
  if (!isValidGuid(m_settings.guid)) throw std::invalid_argument("analytics GUID is not 16 lowercase hex digits");
  if (!isValidDomain(m_settings.domain)) throw std::invalid_argument("analytics domain is not a host name");
  m_clock = m_settings.clock ? m_settings.clock : std::make_shared<SystemClock>();
  // The request manager and the queue file are the process's: a second core would share them unseen.
  CTracker* none = nullptr;
  if (!g_instance.compare_exchange_strong(none, this)) throw std::logic_error("an analytics core exists already");
  try {
    m_requests = &CRequestManager::Instance();
    TransferOptions options;
    options.connectTimeoutMs = m_settings.connectTimeoutMs;
    options.timeoutMs = m_settings.timeoutMs;
    options.maxReplyBytes = m_settings.maxReplyBytes;
    m_requests->SetOptions(options);
    initCurlGlobal();
    m_timers = std::make_unique<CTimerManager>();
    m_log = std::make_unique<CLog>(*this, m_settings.gameId, m_settings.guid);
    m_connection = connection ? std::move(connection) : std::make_unique<CConnectionInfoGeneric>();
    m_connection->Startup();
  } catch (...) {
    g_instance.store(nullptr);
    throw;
  }
  // If no thread can be started, the core is still built, but its timers never advance.
  try {
    m_updateThread = startThreadWithSignalStack(SAutoUpdate{this});
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "analytics: no update thread: %s\n", e.what());
  }
}

CTracker::~CTracker() {
  CTracker* self = this;
  // Clears the slot only while it still holds this core.
  g_instance.compare_exchange_strong(self, nullptr);
  // Closed first: a store the update thread is making waits no longer than every other store of the shutdown.
  m_log->Close();
  m_clock->interrupt();
  if (m_updateThread.joinable()) m_updateThread.join();
  CRequestManager::Destroy();
  m_requests = nullptr;
  m_log.reset();
  m_connection.reset();
  m_timers.reset();
}

CTracker* CTracker::Instance() { return g_instance.load(); }

bool CTracker::CheckConnection() {
  int status = m_connection->Status();
  int previous = m_lastStatus.exchange(status);
  // Resends only on a change of status. The first call, going from -1 to 1, resends, and a status
  // that stays at 1 does not resend again.
  if (previous != status && status == 1) m_log->ResendFailed();
  return m_lastStatus.load() == 1;
}

std::string CTracker::ErrorReportUrl() const {
  return m_settings.scheme + "://g" + m_settings.guid + "." + m_settings.domain + "/tracker/e.aspx?swfid=" +
         std::to_string(m_settings.gameId) + "&url=" + m_settings.sourceUrl + "&debug=y";
}

}  // namespace Tracker
