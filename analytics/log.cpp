#include "analytics/log.h"

#include "analytics/clock.h"
#include "analytics/escape.h"
#include "analytics/http_request.h"
#include "analytics/queue_file.h"
#include "analytics/queue_take.h"
#include "analytics/request_manager.h"
#include "analytics/tracker.h"

#include <chrono>
#include <exception>
#include <utility>

namespace Tracker {

namespace {

// Held for one whole append to the queue file, and while the file is taken for a resend.
std::mutex g_failedLogMutex;

// A query is sent on its own once joining pushes it past this length.
constexpr std::size_t kMaxJoinedQueryLength = 300;

}  // namespace

CLog::CLog(CTracker& core, int gameId, const std::string& guid) : m_core(core), m_lockWait(&core.GetClock()) {
  const Settings& settings = core.GetSettings();
  m_queryBase = settings.scheme + "://g" + guid + "." + settings.domain + "/tracker/q.aspx?swfid=" +
                std::to_string(gameId) + "&url=" + settings.sourceUrl + "&q=";
  m_sourceUrl = settings.sourceUrl;
  if (!settings.dataFolder.empty()) {
    m_queueFilePath = settings.dataFolder;
    if (m_queueFilePath.back() != '/') m_queueFilePath += '/';
    m_queueFilePath += kQueueFileName;
  }
  m_playTimer.Setup(this, &CTimer::CallOwner, 1, 0.0f, false);
  core.Timers().Add(&m_playTimer);
}

CLog::~CLog() { m_core.Timers().Remove(&m_playTimer); }

void CLog::View() { Queue("v/" + std::to_string(m_viewCount + 1), true, false); }

void CLog::PlayTimer(CTimer* timer) {
  if (timer != &m_playTimer) return;
  int count = ++m_pingCount;
  Queue(std::string(count == 1 ? "t/y" : "t/n") + std::to_string(count), true, false);
  if (count == 1) m_playTimer.Setup(this, &CTimer::CallOwner, 0, 30.0f, true);
}

void CLog::CustomMetric(const std::string& name, const std::string& group) {
  // Names come from game.ini; encoded so a blank or '&' cannot break the query.
  Queue("c/" + percentEncode(name) + "/" + percentEncode(group), false, false);
}

void CLog::Queue(const std::string& text, bool send, bool dated, TakenLine source) {
  std::deque<std::string> events;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_events.push_back(text);
    if (!send) return;
    events.swap(m_events);
  }
  auto pending = std::make_shared<PendingQuery>();
  pending->baseUrl = m_queryBase;
  pending->dated = dated;
  pending->source = std::move(source);
  JoinEvents(std::move(pending), std::move(events));
}

void CLog::Send(bool dated) {
  std::deque<std::string> events;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    events.swap(m_events);
  }
  if (events.empty()) return;
  auto pending = std::make_shared<PendingQuery>();
  pending->baseUrl = m_queryBase;
  pending->dated = dated;
  JoinEvents(std::move(pending), std::move(events));
}

void CLog::JoinEvents(PendingPtr pending, std::deque<std::string> events) {
  // The line of a taken file, if any, is the last event: only the query that carries it keeps it.
  TakenLine source = std::move(pending->source);
  bool carried = false;  // a query started by a split that has not taken an event yet
  while (!events.empty()) {
    std::string event = std::move(events.front());
    events.pop_front();
    if (events.empty()) pending->source = std::move(source);
    if (pending->queryText.empty()) {
      pending->queryText = std::move(event);
      carried = false;
      continue;
    }
    pending->queryText += "~";
    pending->queryText += event;
    if (pending->queryText.size() > kMaxJoinedQueryLength) {
      SendQuery(pending);
      pending = std::make_shared<PendingQuery>();
      pending->baseUrl = m_queryBase;
      carried = true;
    }
  }
  if (!carried) SendQuery(pending);
}

void CLog::SendQuery(const PendingPtr& pending) {
  std::string url = pending->baseUrl + pending->queryText;
  ++pending->attempts;
  if (m_core.CheckConnection()) {
    m_core.Requests().AddRequest(url, false, [this, pending](const std::shared_ptr<CTrackerResponse>& response) {
      OnRequestDone(pending, response);
    });
  } else {
    StoreFailed(*pending);
  }
}

void CLog::OnRequestDone(const PendingPtr& pending, const std::shared_ptr<CTrackerResponse>& response) {
  if (response && response->success) {
    LetGo(*pending);
    return;
  }
  if (pending->attempts < m_core.GetSettings().maxAttempts && !m_closing.load()) {
    SendQuery(pending);
    return;
  }
  StoreFailed(*pending);
}

void CLog::StoreFailed(PendingQuery& pending) {
  // A request's own thread may wait for another copy of the game to let go of the queue file; the game's own
  // threads, and the game as it quits, wait only briefly.
  const std::chrono::milliseconds patience =
      CRequestManager::OnRequestThread() ? kQueueLockPatience : kQueueLockShortPatience;
  QueueAppend stored;
  {
    std::lock_guard<std::mutex> lock(g_failedLogMutex);
    stored = appendQueueLine(m_queueFilePath, [&]() -> const std::string& {
      if (!pending.dated) {
        std::string date;
        try {
          date = simpleDateString(m_core.GetClock().calendarNow());
        } catch (const std::exception&) {
          // A calendar time Boost cannot represent: the line goes without a date value.
        }
        escapeValue(date);
        pending.queryText += "&date=" + date;
        pending.dated = true;
      }
      return pending.queryText;
    }, m_lockWait, patience);
  }
  // Stored again, or dropped as a full queue file drops it: the taken file it came from need not keep it.
  // Otherwise the line stays in that file for the next start.
  if (stored != QueueAppend::Failed) LetGo(pending);
  pending.source = {};
}

void CLog::LetGo(PendingQuery& pending) {
  if (pending.source.file) pending.source.file->LetGo(pending.source.index);
  pending.source = {};
}

void CLog::ResendFailed() {
  if (!m_core.CheckConnection()) return;
  std::vector<std::shared_ptr<TakenQueueFile>> taken;
  {
    std::lock_guard<std::mutex> lock(g_failedLogMutex);
    taken = takeQueueFiles(m_queueFilePath);
  }
  for (const std::shared_ptr<TakenQueueFile>& file : taken) {
    for (std::size_t i = 0; i < file->Lines().size(); ++i) Queue(file->Lines()[i], true, true, TakenLine{file, i});
  }
}

void CLog::Close() {
  m_closing.store(true);
  m_lockWait.Hurry(kQueueLockShortPatience);
}

void CLog::SendError(const std::string& report) {
  CTracker* core = CTracker::Instance();
  if (!core) return;
  Form form;
  stackTraceForm(form, report);
  const Settings& settings = core->GetSettings();
  TransferOptions options;
  options.connectTimeoutMs = settings.connectTimeoutMs;
  options.timeoutMs = settings.timeoutMs;
  options.maxReplyBytes = settings.maxReplyBytes;
  performRequest(core->ErrorReportUrl(), &form, options);
}

}  // namespace Tracker
