#pragma once

#include <string>

namespace Tracker {
class CTracker;
}

// The game's way to the analytics client. Main thread only.

// The client core; null until analyticsInit has succeeded.
extern Tracker::CTracker* g_analyticsClient;

// Starts the client once (later calls do nothing): the core with this identity (environment overrides
// applied, queue file in the data folder), the game-info text, the resend of stored queries and one view.
void analyticsInit(int gameId, const std::string& guid);

// Queues the event "c/" + name + "/" + group, sent with the next view or play-time ping. Ignored before
// analyticsInit.
void analyticsCustomMetric(const std::string& group, const std::string& name);

// Stops the client's threads (undelivered queries go to the queue file) and releases it. Called at exit,
// before libcurl's global clean-up.
void analyticsShutdown();
