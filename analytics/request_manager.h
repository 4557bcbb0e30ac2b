#pragma once

#include "analytics/http_request.h"
#include "analytics/tracker_response.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Tracker {

class CRequestManager;

using Completion = std::function<void(const std::shared_ptr<CTrackerResponse>&)>;
// Makes the thread of one request; throws std::system_error when it cannot (as std::thread does).
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

// One asynchronous request, performed on a thread of its own.
struct CAsyncRequest {
  std::thread thread;
  std::string url;
  std::shared_ptr<Form> form;
  Completion completion;
  CRequestManager* manager = nullptr;

  void Run();
};

// Runs at most kMaxRunning requests at once; the others wait in arrival order. Every request thread is
// joined by the manager, at the latest when it is destroyed, and never from a request thread.
class CRequestManager {
 public:
  static constexpr std::size_t kMaxRunning = 8;

  // The process-wide manager, created on first use.
  static CRequestManager& Instance();
  // Stops the process-wide manager (see Stop) and deletes it; the next Instance() makes a new one.
  static void Destroy();
  // Whether the calling thread is the thread of a request (where its completion runs).
  static bool OnRequestThread();

  CRequestManager();
  ~CRequestManager();
  CRequestManager(const CRequestManager&) = delete;
  CRequestManager& operator=(const CRequestManager&) = delete;

  void SetOptions(const TransferOptions& options);
  // Replaces how request threads are made (tests make it fail); the default gives each an alternate signal stack.
  void SetThreadStarter(ThreadStarter starter);

  // Runs the request now when fewer than kMaxRunning run (or forceStart), else queues it. The completion is
  // called on the request's thread, or at once with a failure once the manager has been stopped.
  void AddRequest(const std::string& url, bool forceStart, Completion completion,
                  std::shared_ptr<Form> form = nullptr);

  // Waiting requests complete with a failure; running transfers are aborted and complete with a failure;
  // every thread is joined. Later AddRequest calls complete with a failure at once.
  void Stop();

  // Waits until nothing runs or waits (for tests and shutdown); false on time-out.
  bool WaitIdle(std::chrono::milliseconds timeout);
  std::size_t RunningCount();
  std::size_t WaitingCount();

 private:
  friend struct CAsyncRequest;
  void OnRequestFinished(CAsyncRequest* request);
  // Starts a request that is already in the running list; called with m_mutex held. False when no thread
  // could be made, in which case the request has been moved to m_failedStarts.
  bool StartLocked(std::unique_ptr<CAsyncRequest>& slot);
  // Takes the finished requests out for joining, or none when called on a request thread (one that sends again
  // from a completion): it would join itself, or another finished request thread that is joining it. They stay
  // for the next caller that is no request thread, WaitIdle or Stop. Needs m_mutex.
  std::list<std::unique_ptr<CAsyncRequest>> TakeFinishedLocked();
  void JoinFinished(std::list<std::unique_ptr<CAsyncRequest>>& finished);
  // Takes the requests whose thread could not be made; they count as busy until CompleteFailedStarts has
  // completed them (which may send them again). Needs m_mutex.
  std::list<std::unique_ptr<CAsyncRequest>> TakeFailedStartsLocked();
  void CompleteFailedStarts(std::list<std::unique_ptr<CAsyncRequest>>& failed);

  // One mutex for both lists, so the count check and the move happen together.
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::list<std::unique_ptr<CAsyncRequest>> m_running;
  std::list<std::unique_ptr<CAsyncRequest>> m_waiting;
  std::list<std::unique_ptr<CAsyncRequest>> m_finished;  // threads done, not joined yet
  std::list<std::unique_ptr<CAsyncRequest>> m_failedStarts;
  std::size_t m_failuresCompleting = 0;
  bool m_stopped = false;
  std::atomic<bool> m_abort{false};
  TransferOptions m_options;
  ThreadStarter m_startThread;
};

}  // namespace Tracker
