// Every menu layer reports a "view" with its section, every click with a "track" name a "click": both reach the
// analytics service with the next query.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analytics/request_manager.h"
#include "analytics/tracker.h"
#include "app/analytics_facade.h"
#include "menu/MenuLayer.h"
#include "menu_stage.h"
#include "tests/net/analytics_fixture.h"
#include "tests/net/loopback_server.h"

namespace {

class MenuMetrics : public menu_test::MenuStage {
 protected:
  // Analytics is shut down first, while the stage it was started under still stands;
  // MenuStage::TearDown then ends the director and removes the resource folder.
  void TearDown() override {
    analyticsShutdown();
    MenuStage::TearDown();
  }
  // Waits up to 15 seconds for the client's request queue to drain; callers assert on the result,
  // so a stuck queue fails the test instead of stalling it.
  static bool idle() { return g_analyticsClient->Requests().WaitIdle(std::chrono::seconds(15)); }

  nettest::NoProxy noProxy_;
  test_support::ScopedEnv noCrashHandler_{"BRELLOQUIN_CRASH_REPORTS", "off"};
  test_support::ScopedEnv guid_{"BRELLOQUIN_ANALYTICS_GUID", "fedcba9876543210"};
  test_support::ScopedEnv gameId_{"BRELLOQUIN_ANALYTICS_GAME_ID", "777"};
  test_support::ScopedEnv source_{"BRELLOQUIN_ANALYTICS_SOURCE_URL", "http://src.example"};
  // Optional because its value needs the loopback server's port, which exists only inside the test
  // body, where it is emplaced.
  std::optional<test_support::ScopedEnv> domain_;
};

TEST_F(MenuMetrics, ViewsAndTrackedClicksGoOutWithTheNextQuery) {
  nettest::LoopbackServer server;
  domain_.emplace("BRELLOQUIN_ANALYTICS_DOMAIN", "localhost:" + std::to_string(server.port()));
  analyticsInit(584055, "0000000000000000");
  ASSERT_NE(g_analyticsClient, nullptr);
  ASSERT_TRUE(idle());
  // Requests sent during init are counted out here, so the check below sees exactly one new query,
  // the one carrying the menu events.
  const size_t before = server.requestCount();

  gameIni("[menu_intro]\npos(1)=0,0\nfunction()=a\ntrack()=play\npos(2)=0,0\nfunction()=b\n");
  MenuLayer* layer = MenuLayer::create("menu_intro", nullptr);
  scene->addChild(layer);
  // Item 1 has track()=play and item 2 has no track name; only the first may produce a click
  // event, as the last check confirms.
  layer->onItemClicked(layer->getMenu()->getChildByTag(1));
  layer->onItemClicked(layer->getMenu()->getChildByTag(2));
  // The view call sends the query; the layer's view and the play click, logged before it, ride
  // along in that order.
  g_analyticsClient->Log().View();
  ASSERT_TRUE(idle());
  ASSERT_EQ(server.requestCount(), before + 1);
  const std::string target = server.requests().back().target;
  EXPECT_NE(target.find("q=c/menu_intro/view~c/play/click~v/"), std::string::npos) << target;
  EXPECT_EQ(target.find("c//click"), std::string::npos) << "clicks without a name are not reported";
}

}  // namespace
