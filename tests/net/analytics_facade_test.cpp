// The game's entry points into the analytics client, with the identity and service from the environment.
#include "analytics/tracker.h"
#include "app/analytics_facade.h"
#include "app/data_folder.h"
#include "tests/foundation/test_support.h"
#include "tests/net/analytics_fixture.h"
#include "tests/net/loopback_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace nettest {
namespace {

// A well-formed GUID placed in the environment; the first test expects it, not the GUID passed to
// analyticsInit, in the request host.
const char* const kEnvGuid = "fedcba9876543210";

class AnalyticsFacade : public ::testing::Test {
 protected:
  // Shutting the global client down after each test keeps one test's client from carrying into the
  // next test's analyticsInit.
  void TearDown() override { analyticsShutdown(); }
  // Waits up to 15 seconds for the global client's pending requests; tests assert it returned true
  // before reading what the server got.
  static bool idle() { return g_analyticsClient->Requests().WaitIdle(std::chrono::seconds(15)); }
  void setDomain(int port) { m_domain.emplace("BRELLOQUIN_ANALYTICS_DOMAIN", "localhost:" + std::to_string(port)); }

  NoProxy m_noProxy;
  test_support::TempDir m_root;
  test_support::ScopedEnv m_noCrashHandler{"BRELLOQUIN_CRASH_REPORTS", "off"};  // sanitizers keep the signals
  test_support::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_root.path()};
  test_support::ScopedEnv m_guid{"BRELLOQUIN_ANALYTICS_GUID", kEnvGuid};
  test_support::ScopedEnv m_gameId{"BRELLOQUIN_ANALYTICS_GAME_ID", "777"};
  test_support::ScopedEnv m_source{"BRELLOQUIN_ANALYTICS_SOURCE_URL", "http://src.example"};
  // Optional because the server's port is only known inside each test; setDomain fills it in then.
  std::optional<test_support::ScopedEnv> m_domain;
};

TEST_F(AnalyticsFacade, InitResendsThenViewsOnceAndMetricsKeepTheirOrder) {
  LoopbackServer s;
  setDomain(s.port());
  // A leftover queue line from an earlier run; init must resend it and then remove the file, which
  // the checks below confirm.
  std::ofstream(getDataFolder() + "pFailedLogs.txt") << "t/n5&date=old\n";
  // Sent before init, so it is dropped: only the resend and the view reach the server.
  analyticsCustomMetric("view", "ignored_before_init");
  analyticsInit(584055, "0000000000000000");
  ASSERT_NE(g_analyticsClient, nullptr);
  analyticsInit(1, "1111111111111111");  // a second init changes nothing
  ASSERT_TRUE(idle());
  const std::string base = "/tracker/q.aspx?swfid=777&url=http://src.example&q=";
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The resend and the first view may arrive in either order, so they are compared as a multiset.
  std::multiset<std::string> targets{requests[0].target, requests[1].target};
  EXPECT_EQ(targets, (std::multiset<std::string>{base + "t/n5&date=old", base + "v/1"}));
  // The host is "g" plus the environment GUID plus "." plus the configured domain.
  EXPECT_EQ(requests[0].host, std::string("g") + kEnvGuid + ".localhost:" + std::to_string(s.port()));
  EXPECT_FALSE(std::filesystem::exists(getDataFolder() + "pFailedLogs.txt"));
  EXPECT_EQ(g_analyticsClient->GameInfo(), "system = Linux \n");

  analyticsCustomMetric("view", "menu_intro");
  // The metric queued just before is sent together with this view in one request, metric first and
  // joined by '~'.
  g_analyticsClient->Log().View();
  ASSERT_TRUE(idle());
  ASSERT_EQ(s.requestCount(), 3u);
  EXPECT_EQ(s.requests()[2].target, base + "c/menu_intro/view~v/1");
}

TEST_F(AnalyticsFacade, UndeliveredViewWaitsInTheDataFolder) {
  // Nothing listens on this port, so the view cannot be delivered and must be written to the queue
  // file.
  setDomain(LoopbackServer::unusedPort());
  test_support::ScopedEnv badGuid("BRELLOQUIN_ANALYTICS_GUID", "NOT-A-GUID");  // ignored: the caller's GUID stays
  analyticsInit(584055, "00000000000000aa");
  ASSERT_NE(g_analyticsClient, nullptr);
  EXPECT_EQ(g_analyticsClient->Guid(), "00000000000000aa");
  ASSERT_TRUE(idle());
  // Shut down before reading so the failed view has been written to the queue file.
  analyticsShutdown();
  std::ifstream in(getDataFolder() + "pFailedLogs.txt");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // rfind with position 0 only matches at the start, so this checks that the line begins with the
  // view and its date field.
  EXPECT_EQ(line.rfind("v/1&date=", 0), 0u);
}

TEST_F(AnalyticsFacade, MalformedGuidStartsNothing) {
  // With the variable unset, there is no environment GUID to replace the malformed one, so init
  // has to refuse.
  test_support::ScopedEnv noGuid("BRELLOQUIN_ANALYTICS_GUID", std::nullopt);
  analyticsInit(584055, "not hex");
  EXPECT_EQ(g_analyticsClient, nullptr);
  analyticsCustomMetric("view", "menu_intro");  // still ignored quietly
}

}  // namespace
}  // namespace nettest
