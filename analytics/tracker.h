#pragma once

#include "analytics/clock.h"
#include "analytics/log.h"
#include "analytics/request_manager.h"
#include "analytics/timer.h"
#include "analytics/tracker_settings.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Tracker {

// Where the connection status comes from.
class CConnectionInfoBase {
 public:
  virtual ~CConnectionInfoBase() = default;
  virtual void Startup() = 0;
  // 1 = connected, anything else = not connected.
  virtual int Status() = 0;
};

// Always connected: whether a query arrives is learnt from its reply.
class CConnectionInfoGeneric : public CConnectionInfoBase {
 public:
  void Startup() override {}
  int Status() override { return 1; }
};

class CTracker;

// The update thread's body: advances the timers once per period of the clock until interrupted.
struct SAutoUpdate {
  CTracker* core;
  void operator()() const;
};

// The analytics client's core: identity, connection check, game-info text for crash reports, the clock
// and its update thread. One per process, reachable through Instance().
class CTracker {
 public:
  // The shipped service settings for this identity, without a queue file.
  CTracker(int gameId, const std::string& guid);
  // Throws std::invalid_argument when the GUID is not 16 lowercase hex digits or the domain is no host name,
  // std::logic_error while another core exists.
  explicit CTracker(const Settings& settings, std::unique_ptr<CConnectionInfoBase> connection = nullptr);
  // Stops and joins the update thread, then the request threads (their undelivered queries are stored),
  // then releases the log and the timers.
  ~CTracker();
  CTracker(const CTracker&) = delete;
  CTracker& operator=(const CTracker&) = delete;

  static CTracker* Instance();

  // Asks the provider; when the status turns to connected, the stored queries are sent again.
  bool CheckConnection();

  int GameId() const { return m_settings.gameId; }
  const std::string& Guid() const { return m_settings.guid; }
  const std::string& SourceUrl() const { return m_settings.sourceUrl; }
  const std::string& GameInfo() const { return m_gameInfo; }
  // Only before threads read it (at init).
  void AppendGameInfo(const std::string& text) { m_gameInfo += text; }
  // The crash report's address ("/tracker/e.aspx?swfid=...&debug=y").
  std::string ErrorReportUrl() const;

  const Settings& GetSettings() const { return m_settings; }
  Clock& GetClock() { return *m_clock; }
  CTimerManager& Timers() { return *m_timers; }
  CLog& Log() { return *m_log; }
  CRequestManager& Requests() { return *m_requests; }

 private:
  friend struct SAutoUpdate;

  Settings m_settings;
  std::shared_ptr<Clock> m_clock;
  CRequestManager* m_requests = nullptr;
  std::unique_ptr<CConnectionInfoBase> m_connection;
  std::atomic<int> m_lastStatus{-1};
  std::string m_gameInfo;
  std::unique_ptr<CTimerManager> m_timers;
  std::unique_ptr<CLog> m_log;
  std::thread m_updateThread;
};

}  // namespace Tracker
