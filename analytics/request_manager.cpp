/*
 * Runs requests on threads of their own, at most kMaxRunning at once, with the rest queued in
 * arrival order. A request moves from waiting to running, then to finished, where a thread that is
 * no request thread joins it later. When no thread can be made, it goes to failed starts and is
 * completed with a failure instead. Every list change happens under m_mutex, and completions run
 * with it released, since they may call AddRequest again. m_changed wakes Stop and WaitIdle when a
 * request finishes or failed starts have been completed.
 */
#include "analytics/request_manager.h"

#include "analytics/crash_signal_stack.h"

#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

namespace Tracker {

namespace {
// The slot outlives every static object (it is never destroyed), so a client torn down during
// static destruction can still stop the manager instead of locking a mutex that is already gone.
struct InstanceSlot {
  std::mutex mutex;
  std::unique_ptr<CRequestManager> manager;
};
InstanceSlot& instanceSlot() {
  static InstanceSlot* slot = new InstanceSlot;
  return *slot;
}

// Set on every request thread. A request thread never joins another one: two of them that finish at once and
// send again would each wait for the other for good.
thread_local bool t_onRequestThread = false;

// Exceptions from a completion are caught and printed. An exception leaving a request thread would
// end the process, and it would also skip the OnRequestFinished that follows.
void complete(const Completion& completion, const std::shared_ptr<CTrackerResponse>& response) {
  if (!completion) return;
  try {
    completion(response);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analytics: request completion failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "analytics: request completion failed\n");
  }
}
}  // namespace

void CAsyncRequest::Run() {
  t_onRequestThread = true;
  std::shared_ptr<CTrackerResponse> response;
  try {
    TransferOptions options;
    {
      std::lock_guard<std::mutex> lock(manager->m_mutex);
      options = manager->m_options;
    }
    // SetOptions stores no abort pointer, so each run points its copy at the manager's flag, which
    // Stop sets.
    options.abort = &manager->m_abort;
    response = performRequest(url, form.get(), options);
  } catch (...) {
    response = failedResponse();
  }
  complete(completion, response);
  manager->OnRequestFinished(this);
}

CRequestManager& CRequestManager::Instance() {
  InstanceSlot& slot = instanceSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (!slot.manager) slot.manager = std::make_unique<CRequestManager>();
  return *slot.manager;
}

void CRequestManager::Destroy() {
  InstanceSlot& slot = instanceSlot();
  CRequestManager* manager;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    manager = slot.manager.get();
  }
  if (!manager) return;
  // Stopped while still installed: completions that run meanwhile may retry through Instance() and must
  // reach this stopped manager, not a new one.
  manager->Stop();
  // The manager is deleted when gone leaves scope, after the slot lock is released. Its destructor
  // calls Stop again, which finds nothing left to complete or join.
  std::unique_ptr<CRequestManager> gone;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    gone = std::move(slot.manager);
  }
}

bool CRequestManager::OnRequestThread() { return t_onRequestThread; }

CRequestManager::CRequestManager() : m_startThread(startThreadWithSignalStack) {}

CRequestManager::~CRequestManager() { Stop(); }

void CRequestManager::SetOptions(const TransferOptions& options) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_options = options;
  // Cleared because Run sets it for each request.
  m_options.abort = nullptr;
}

void CRequestManager::SetThreadStarter(ThreadStarter starter) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_startThread = starter ? std::move(starter) : ThreadStarter(startThreadWithSignalStack);
}

bool CRequestManager::StartLocked(std::unique_ptr<CAsyncRequest>& slot) {
  CAsyncRequest* request = slot.get();
  try {
    // Started under the lock: the thread's own OnRequestFinished must find it in the running list and its
    // thread field set.
    request->thread = m_startThread([request] { request->Run(); });
    return true;
  } catch (const std::exception&) {
    // Only std::exception is caught; std::system_error derives from it. Erasing the request
    // destroys the list node that slot refers to, so callers must not use slot after a false
    // return.
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
      if (it->get() == request) {
        m_failedStarts.push_back(std::move(*it));
        m_running.erase(it);
        break;
      }
    }
    return false;
  }
}

void CRequestManager::AddRequest(const std::string& url, bool forceStart, Completion completion,
                                 std::shared_ptr<Form> form) {
  auto request = std::make_unique<CAsyncRequest>();
  request->url = url;
  request->form = std::move(form);
  request->completion = std::move(completion);
  request->manager = this;

  std::list<std::unique_ptr<CAsyncRequest>> finished;
  std::list<std::unique_ptr<CAsyncRequest>> failed;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped) {
      lock.unlock();
      complete(request->completion, failedResponse());
      return;
    }
    // Threads of earlier requests are reaped here and joined only after the lock is released.
    finished = TakeFinishedLocked();
    // forceStart ignores the cap. For example, with 8 running a forced request makes 9, and
    // OnRequestFinished then starts none of the waiting ones until fewer than 8 run.
    if (m_running.size() < kMaxRunning || forceStart) {
      m_running.push_back(std::move(request));
      StartLocked(m_running.back());
    } else {
      m_waiting.push_back(std::move(request));
    }
    failed = TakeFailedStartsLocked();
  }
  // Both happen outside the lock. A finished thread may still lock m_mutex in its own
  // CompleteFailedStarts, so joining it under the lock could block for good.
  JoinFinished(finished);
  CompleteFailedStarts(failed);
}

void CRequestManager::OnRequestFinished(CAsyncRequest* request) {
  std::list<std::unique_ptr<CAsyncRequest>> failed;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
      if (it->get() == request) {
        // The thread cannot join itself: it is joined by the next caller that reaps finished requests (and is
        // no request thread).
        m_finished.push_back(std::move(*it));
        m_running.erase(it);
        break;
      }
    }
    // Each finish refills free slots from the front of the queue, and none after Stop.
    while (!m_stopped && !m_waiting.empty() && m_running.size() < kMaxRunning) {
      m_running.push_back(std::move(m_waiting.front()));
      m_waiting.pop_front();
      StartLocked(m_running.back());
    }
    failed = TakeFailedStartsLocked();
  }
  m_changed.notify_all();
  CompleteFailedStarts(failed);
}

std::list<std::unique_ptr<CAsyncRequest>> CRequestManager::TakeFinishedLocked() {
  std::list<std::unique_ptr<CAsyncRequest>> taken;
  // On a request thread the list stays in m_finished for a later caller.
  if (!t_onRequestThread) taken.swap(m_finished);
  return taken;
}

void CRequestManager::JoinFinished(std::list<std::unique_ptr<CAsyncRequest>>& finished) {
  for (auto& request : finished) {
    if (request->thread.joinable()) request->thread.join();
  }
  finished.clear();
}

std::list<std::unique_ptr<CAsyncRequest>> CRequestManager::TakeFailedStartsLocked() {
  std::list<std::unique_ptr<CAsyncRequest>> taken;
  taken.swap(m_failedStarts);
  // Counted until CompleteFailedStarts has run them, so WaitIdle cannot report idle while a
  // failure completion may still add a request.
  m_failuresCompleting += taken.size();
  return taken;
}

void CRequestManager::CompleteFailedStarts(std::list<std::unique_ptr<CAsyncRequest>>& failed) {
  const std::size_t count = failed.size();
  for (auto& request : failed) complete(request->completion, failedResponse());
  failed.clear();
  if (count == 0) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failuresCompleting -= count;
  }
  m_changed.notify_all();
}

void CRequestManager::Stop() {
  std::list<std::unique_ptr<CAsyncRequest>> waiting;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_stopped is set before the abort, so no new thread starts after transfers are told to
    // abort. Waiting completions then run outside the lock.
    m_stopped = true;
    waiting.swap(m_waiting);
  }
  m_abort.store(true, std::memory_order_release);
  for (auto& request : waiting) complete(request->completion, failedResponse());
  waiting.clear();
  std::list<std::unique_ptr<CAsyncRequest>> finished;
  std::list<std::unique_ptr<CAsyncRequest>> failed;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Every running thread ends in OnRequestFinished, which notifies, and a failed start leaves
    // m_running on its own.
    m_changed.wait(lock, [this] { return m_running.empty(); });
    finished.swap(m_finished);
    failed = TakeFailedStartsLocked();
  }
  JoinFinished(finished);
  CompleteFailedStarts(failed);
}

bool CRequestManager::WaitIdle(std::chrono::milliseconds timeout) {
  std::list<std::unique_ptr<CAsyncRequest>> finished;
  bool idle;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Idle also requires that no failure completion is still running.
    idle = m_changed.wait_for(lock, timeout, [this] {
      return m_running.empty() && m_waiting.empty() && m_failuresCompleting == 0;
    });
    if (idle) finished = TakeFinishedLocked();
  }
  JoinFinished(finished);
  return idle;
}

std::size_t CRequestManager::RunningCount() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running.size();
}

std::size_t CRequestManager::WaitingCount() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting.size();
}

}  // namespace Tracker
