// The update prompt after a version reply from a loopback "maker's site": its texts come from game.ini, and a
// translated text never acts as a printf format.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "analytics/curl_global.h"
#include "app/ini_store.h"
#include "app/update_check.h"
#include "shell/AppDelegate.h"
#include "tests/foundation/test_support.h"
#include "tests/net/analytics_fixture.h"
#include "tests/net/loopback_server.h"

namespace {

void useIni(const std::string& text) {
  IniStore& store = getIniStore();
  store.sections.clear();
  store.languageSuffix.clear();
  store.beginFile();
  parseIni(text.data(), text.size(), store);
}

class UpdatePrompt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Tracker::initCurlGlobal(); }
  void TearDown() override {
    stopVersionCheck();
    useIni("");
  }

  // Runs one check against a site that reports version 1.2 to a program at 1.0.
  void newerVersionReported() {
    nettest::LoopbackServer server([](const nettest::HttpRequest&) { return nettest::HttpReply{200, "165538"}; });
    VersionCheckSettings settings;
    settings.version = 1u << 16;
    settings.siteUrl = "http://update.localhost:" + std::to_string(server.port()) + "/";
    settings.delay = std::chrono::milliseconds(0);
    startVersionCheck(settings);
    for (int i = 0; i < 5000 && !versionCheckDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(versionCheckDone());
  }

  nettest::NoProxy noProxy_;
};

TEST_F(UpdatePrompt, ShowsTheBuiltInTextsOnceAndYesEndsTheGame) {
  useIni("");
  test_support::BoxRecorder boxes(true);
  newerVersionReported();
  EXPECT_TRUE(promptForUpdate());
  EXPECT_FALSE(promptForUpdate()) << "the prompt comes once per run";
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(boxes.boxes[0].yesNo);
  EXPECT_EQ(boxes.boxes[0].title, "Update found!");
  EXPECT_EQ(boxes.boxes[0].text,
            "Ostrevale published a new version of this game (v1.2) - you currently have v1.0. Would you like to "
            "update?");
}

TEST_F(UpdatePrompt, TranslatedTextFillsOnlyItsTwoPlaceholders) {
  useIni("[localization]\nnew_version=Neu: v%s, du hast v%s (%d%% %n %s)\nnew_version_title=Neu!\n");
  test_support::BoxRecorder boxes(false);
  newerVersionReported();
  EXPECT_FALSE(promptForUpdate()) << "No keeps the game running";
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Neu!");
  EXPECT_EQ(boxes.boxes[0].text, "Neu: v1.2, du hast v1.0 (%d% %n %s)");
}

// A still stage runs no frames; the reply keeps asking for one until the frame's prompt has taken it.
TEST_F(UpdatePrompt, AReplyWaitsForTheFrameThatTakesIt) {
  useIni("");
  test_support::BoxRecorder boxes(false);
  EXPECT_FALSE(versionReplyWaiting());
  newerVersionReported();
  EXPECT_TRUE(versionReplyWaiting());
  EXPECT_TRUE(versionReplyWaiting()) << "asking does not take it";
  promptForUpdate();
  EXPECT_FALSE(versionReplyWaiting());
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(UpdatePrompt, NothingReportedShowsNothing) {
  test_support::BoxRecorder boxes(true);
  EXPECT_FALSE(promptForUpdate());
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
