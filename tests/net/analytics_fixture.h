/*
 * Shared base for the tracker tests. Each test gets its own temp data folder, a manual clock and
 * proxy variables cleared. A test calls server() before the no-argument core(), because core()
 * reads the server's port. settingsFor points the client at that port, the fixed game id and
 * source URL, and the temp folder. queueTarget and deliveredQueries rebuild and strip the fixed
 * request prefix, so tests can compare the bare query text.
 */
#pragma once

#include "analytics/tracker.h"
#include "analytics/tracker_settings.h"
#include "tests/net/loopback_server.h"
#include "tests/foundation/test_support.h"
#include "tests/net/manual_clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace nettest {

constexpr const char* kGuid = "0123456789abcdef";
constexpr int kGameId = 123456;
constexpr const char* kSource = "http://www.example.org/game";

// Loopback requests must not go through a proxy from the environment.
struct NoProxy {
  // Passing nullopt unsets each variable, covering both lowercase and uppercase spellings, for the
  // fixture's lifetime.
  test_support::ScopedEnv http{"http_proxy", std::nullopt}, httpUpper{"HTTP_PROXY", std::nullopt},
      all{"all_proxy", std::nullopt}, allUpper{"ALL_PROXY", std::nullopt};
};

// A fresh data folder, a loopback server and settings that point the client at it.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_clock = std::make_shared<ManualClock>(); }
  void TearDown() override {
    // The tracker is destroyed before the server it sends to.
    m_core.reset();
    m_server.reset();
  }

  Tracker::Settings settingsFor(int port) {
    Tracker::Settings settings = Tracker::defaultSettings(kGameId, kGuid);
    settings.domain = "localhost:" + std::to_string(port);
    settings.sourceUrl = kSource;
    settings.dataFolder = m_folder.path() + "/";
    settings.connectTimeoutMs = 2000;
    settings.timeoutMs = 3000;
    // The client shares the test's manual clock, so time moves only when the test advances it.
    settings.clock = m_clock;
    return settings;
  }

  LoopbackServer& server(LoopbackServer::Handler handler = {}) {
    m_server = std::make_unique<LoopbackServer>(std::move(handler));
    return *m_server;
  }

  Tracker::CTracker& core(Tracker::Settings settings) {
    m_core = std::make_unique<Tracker::CTracker>(settings);
    return *m_core;
  }
  // Requires server() to have been called first, because m_server is dereferenced for its port.
  Tracker::CTracker& core() { return core(settingsFor(m_server->port())); }

  // The path and query the client sends for a query text.
  static std::string queryTarget(const std::string& q) {
    return std::string("/tracker/q.aspx?swfid=") + std::to_string(kGameId) + "&url=" + kSource + "&q=" + q;
  }

  // The query texts that reached the server.
  static std::set<std::string> deliveredQueries(LoopbackServer& server) {
    std::set<std::string> queries;
    // Strips the prefix that queryTarget("") yields, so ".../q=v/1" becomes "v/1"; as a set, it
    // drops duplicates and arrival order.
    for (const HttpRequest& request : server.requests()) queries.insert(request.target.substr(queryTarget("").size()));
    return queries;
  }

  std::string queuePath() const { return m_folder / "pFailedLogs.txt"; }
  std::string readQueue() const {
    std::ifstream in(queuePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeQueue(const std::string& content) const {
    std::ofstream(queuePath(), std::ios::binary) << content;
  }
  bool queueExists() const { return std::filesystem::exists(queuePath()); }

  // Requires core() to have been called, because it waits on m_core's requests for up to 15
  // seconds.
  bool idle() { return m_core->Requests().WaitIdle(std::chrono::seconds(15)); }

  NoProxy m_noProxy;
  test_support::TempDir m_folder;
  std::shared_ptr<ManualClock> m_clock;
  std::unique_ptr<LoopbackServer> m_server;
  std::unique_ptr<Tracker::CTracker> m_core;
};

}  // namespace nettest
