// The version check against a loopback "maker's site".
#include "app/update_check.h"
#include "analytics/curl_global.h"
#include "tests/foundation/test_support.h"
#include "tests/net/analytics_fixture.h"
#include "tests/net/loopback_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace nettest {
namespace {

// The version is packed with the major number in the upper 16 bits and the minor in the lower
// ones, so 1u << 16 is 65536, which the tests expect to be sent as have=65536 and offered as
// "1.0".
constexpr uint32_t kVersion10 = 1u << 16;

// TearDown stops the check so that a test failing midway leaves no running check behind for the
// next test.
class UpdateCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Tracker::initCurlGlobal(); }
  void TearDown() override { stopVersionCheck(); }

  // The host update.localhost lets the test compare the Host header the server received; a zero
  // delay sends the request at once.
  VersionCheckSettings settingsFor(int port, uint32_t version = kVersion10) {
    VersionCheckSettings settings;
    settings.version = version;
    settings.siteUrl = "http://update.localhost:" + std::to_string(port) + "/";
    settings.delay = std::chrono::milliseconds(0);
    settings.connectTimeoutMs = 2000;
    settings.timeoutMs = 3000;
    return settings;
  }

  NoProxy m_noProxy;

  // Polls once a millisecond for up to 5000 rounds and returns the final state, so a check that
  // never finishes fails the ASSERT instead of blocking the run.
  static bool waitDone() {
    for (int i = 0; i < 5000 && !versionCheckDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return versionCheckDone();
  }
};

// A body is a flag character followed by a packed version: "165538" is '1' then 65538 = 1 * 65536
// + 2, offered as "1.2". Only statuses 200 and 301 prompt. Blanks or tabs before the number are
// skipped. A sign, zero, a value above 32 bits, no digits, a '0' flag or a 100000-byte body give
// no prompt.
TEST_F(UpdateCheck, RepliesDecideThePrompt) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool prompt;
    const char* found;
  } cases[] = {
      {"newer 1.2", 200, "165538", true, "1.2"},
      {"301 counts", 301, "165538", true, "1.2"},
      {"trailing text", 200, "1131074\n<br>", true, "2.2"},
      {"largest packed version", 200, "14294967295", true, "65535.65535"},
      {"one past 32 bits", 200, "14294967296", false, ""},
      {"far past 32 bits", 200, "199999999999999", false, ""},
      {"blank then past 64 bits", 200, "1 99999999999999999999", false, ""},
      {"blank before the number", 200, "1 65538", true, "1.2"},
      {"tab before the number", 200, "1\t131074", true, "2.2"},
      {"plus sign", 200, "1+65538", false, ""},
      {"blank then plus sign", 200, "1 +65538", false, ""},
      {"minus sign", 200, "1-65538", false, ""},
      {"blank then negative", 200, "1 -5", false, ""},
      {"minus zero", 200, "1-0", false, ""},
      {"1 alone", 200, "1", false, ""},
      {"version 0", 200, "10", false, ""},
      {"blank then 0", 200, "1 0", false, ""},
      {"no digits", 200, "1abc", false, ""},
      {"blank then no digits", 200, "1 x", false, ""},
      {"sign without digits", 200, "1+x", false, ""},
      {"line end only", 200, "1\n", false, ""},
      {"none newer", 200, "0131074", false, ""},
      {"empty", 200, "", false, ""},
      {"not found", 404, "165538", false, ""},
      {"server error", 500, "165538", false, ""},
      {"oversized", 200, std::string(100000, '1'), false, ""},
  };
  for (const Case& c : cases) {
    // A new server for each case, so requests() holds only the request of this case.
    LoopbackServer s([&](const HttpRequest&) { return HttpReply{c.status, c.body}; });
    startVersionCheck(settingsFor(s.port()));
    ASSERT_TRUE(waitDone()) << c.name;
    std::string have, found;
    EXPECT_EQ(checkNewVersion(have, found), c.prompt) << c.name;
    if (c.prompt) {
      EXPECT_EQ(have, "1.0") << c.name;
      EXPECT_EQ(found, c.found) << c.name;
    }
    // A second poll after a prompt returns false, so each check offers its result once.
    EXPECT_FALSE(checkNewVersion(have, found)) << c.name << ": shown once only";
    stopVersionCheck();
    auto requests = s.requests();
    ASSERT_EQ(requests.size(), 1u) << c.name;
    // The query names the game and carries the current version as its packed decimal value.
    EXPECT_EQ(requests[0].target, "/version.php?game=brelloquin_free&have=65536");
    EXPECT_EQ(requests[0].host, "update.localhost:" + std::to_string(s.port()));
  }
}

TEST_F(UpdateCheck, NoVersionMakesNoRequest) {
  LoopbackServer s;
  // A version of 0 finishes the check inside startVersionCheck without contacting the server.
  startVersionCheck(settingsFor(s.port(), 0));
  EXPECT_TRUE(versionCheckDone());
  stopVersionCheck();
  std::string have, found;
  EXPECT_FALSE(checkNewVersion(have, found));
  EXPECT_EQ(s.requestCount(), 0u);
}

TEST_F(UpdateCheck, SlowServerDelaysNothing) {
  // Hold keeps the reply back until release(), so the request is still outstanding when the test
  // polls.
  LoopbackServer s([](const HttpRequest&) { return HttpReply{200, "165538", HttpReply::Mode::Hold}; });
  startVersionCheck(settingsFor(s.port()));
  ASSERT_TRUE(s.waitForRequests(1));
  std::string have, found;
  EXPECT_FALSE(checkNewVersion(have, found));  // a poll while the reply is outstanding returns at once
  s.release();
  bool shown = false;
  // Polls the way a game loop would, once a millisecond, for about five seconds at most.
  for (int frame = 0; frame < 5000 && !shown; ++frame) {
    shown = checkNewVersion(have, found);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(found, "1.2");
}

TEST_F(UpdateCheck, ShutdownEndsASilentOrDelayedCheck) {
  LoopbackServer s([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Silent}; });
  VersionCheckSettings settings = settingsFor(s.port());
  // With a ten-minute timeout the transfer can only end through stopVersionCheck.
  settings.timeoutMs = 600000;
  startVersionCheck(settings);
  ASSERT_TRUE(s.waitForRequests(1));
  stopVersionCheck();  // aborts the hanging transfer
  EXPECT_TRUE(versionCheckDone());

  // An hour's delay means the second check waits before requesting; the count stays 1 because only
  // the first check reached the server.
  settings.delay = std::chrono::hours(1);
  startVersionCheck(settings);
  stopVersionCheck();  // ends the wait before any request
  EXPECT_EQ(s.requestCount(), 1u);
}

TEST_F(UpdateCheck, DeadServerShowsNothing) {
  // No server listens on this port, so the connection fails and the check ends without a prompt.
  startVersionCheck(settingsFor(LoopbackServer::unusedPort()));
  ASSERT_TRUE(waitDone());
  std::string have, found;
  EXPECT_FALSE(checkNewVersion(have, found));
}

TEST(MakerSite, FromTheEnvironment) {
  struct Case {
    const char* env;
    const char* url;
  } cases[] = {
      {nullptr, "http://www.ostrevale.com/"},
      {"localhost:8080", "http://localhost:8080/"},
      {"https://example.org/games/", "https://example.org/games/"},
      {"http://example.org", "http://example.org/"},
  };
  for (const Case& c : cases) {
    // ScopedEnv restores the variable at the end of each iteration.
    test_support::ScopedEnv site("BRELLOQUIN_SITE", c.env ? std::optional<std::string>(c.env) : std::nullopt);
    EXPECT_EQ(makerSiteUrl(), c.url);
  }
}

TEST(FormatString, NeverWritesPastItsBuffer) {
  char guard[40];
  std::memset(guard, 'Z', sizeof guard);
  // formatString20 treats the buffer as 20 bytes: the 31-character input keeps 19 characters plus
  // the terminator, so guard[20] still holds its 'Z'.
  formatString20(guard, "%s", "0123456789012345678901234567890");
  EXPECT_EQ(std::string(guard), "0123456789012345678");
  EXPECT_EQ(guard[20], 'Z');
}

}  // namespace
}  // namespace nettest
