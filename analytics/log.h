#pragma once

#include "analytics/queue_lock_wait.h"
#include "analytics/timer.h"
#include "analytics/tracker_response.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace Tracker {

class CTracker;
class TakenQueueFile;

// A line of a taken queue file, carried by the query that sends it again.
struct TakenLine {
  std::shared_ptr<TakenQueueFile> file;
  std::size_t index = 0;  // in the file's Lines()
};

// Turns the game's reports into queries of the analytics service: a view at start, play-time pings, and
// custom metrics that wait for the next event sent. Undelivered queries go to the queue file in the data
// folder, which the next start sends again.
class CLog : public CTimerOwner {
 public:
  CLog(CTracker& core, int gameId, const std::string& guid);
  ~CLog() override;
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  // Queues "v/<n>" and sends.
  void View();
  // The play timer: "t/y1" after the first minute, then "t/n<count>" every 30 s.
  void PlayTimer(CTimer* timer) override;
  // Queues "c/" + name + "/" + group without sending.
  void CustomMetric(const std::string& name, const std::string& group);
  // The query that carries the text keeps source, the line of a taken queue file that the text was read from,
  // until it is delivered or stored again.
  void Queue(const std::string& text, bool send, bool dated, TakenLine source = {});
  void Send(bool dated);
  // Sends every line of the queue file, and of the taken files that earlier runs left, again, each as a query of
  // its own. A taken file is removed once all its lines are delivered or stored again; when some of them cannot be
  // stored again, the file stays for the next start with only those lines.
  void ResendFailed();
  // From now on a failed attempt is stored at once instead of being tried again, and every store, one under way
  // too, waits only briefly for another program to let go of the queue file (shutdown).
  void Close();

  // Posts a crash report synchronously to the service of the present core ("stacktrace" form field); the
  // reply is not looked at. Does nothing when there is no core.
  static void SendError(const std::string& report);

  const std::string& QueryBase() const { return m_queryBase; }
  const std::string& QueueFilePath() const { return m_queueFilePath; }
  int PingCount() const { return m_pingCount.load(); }

 private:
  struct PendingQuery {
    std::string queryText;
    std::string baseUrl;
    int attempts = 0;
    bool dated = false;
    TakenLine source;  // let go once the query is delivered or stored again
  };
  using PendingPtr = std::shared_ptr<PendingQuery>;

  void JoinEvents(PendingPtr pending, std::deque<std::string> events);
  void SendQuery(const PendingPtr& pending);
  void OnRequestDone(const PendingPtr& pending, const std::shared_ptr<CTrackerResponse>& response);
  void StoreFailed(PendingQuery& pending);
  // The query's line of a taken file, if any, is owed no more.
  static void LetGo(PendingQuery& pending);

  CTracker& m_core;
  std::string m_queryBase;
  std::string m_sourceUrl;
  std::string m_queueFilePath;
  CTimer m_playTimer;
  std::atomic<int> m_pingCount{0};
  int m_viewCount = 0;
  std::mutex m_queueMutex;  // the event queue is filled from the main and the update thread
  std::deque<std::string> m_events;
  std::atomic<bool> m_closing{false};
  QueueLockWait m_lockWait;
};

}  // namespace Tracker
