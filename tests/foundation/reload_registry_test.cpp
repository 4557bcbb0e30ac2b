// The reload registry: game.ini first, then every listener once, robust against listeners that change the set.
#include "app/reload_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "framework/platform/CCFileUtils.h"
#include "resource_fixture.h"

namespace {

using test_support::ZipBuilder;

// Log of every listener call as "name:value", where value is [s] k read at call time; SetUp clears
// it so each test sees only its own calls.
std::vector<std::string> g_calls;

// The destructor unregisters the listener, so a listener destroyed in the middle of a reload walk
// leaves no stale pointer in the registry.
class Listener : public IOnReload {
 public:
  explicit Listener(std::string name, std::function<void()> action = {})
      : name_(std::move(name)), action_(std::move(action)) {}
  ~Listener() { removeReloadListener(this); }
  void onReload() override {
    g_calls.push_back(name_ + ":" + getIniValue("s", "k", 0, "-"));
    if (action_) action_();
  }

 private:
  std::string name_;
  std::function<void()> action_;
};

class Reload : public test_support::ResourceTest {
 protected:
  // The base SetUp must run first, since it sets the working folder and the archive path that
  // setGameIni writes and loadGameIni reads. Every test then starts with k=first and an empty
  // global registry.
  void SetUp() override {
    ResourceTest::SetUp();
    g_calls.clear();
    g_reloadListeners.clear();
    setGameIni("first");
    loadGameIni(getIniStore());
  }
  void TearDown() override {
    g_reloadListeners.clear();
    ResourceTest::TearDown();
  }
  void setGameIni(const std::string& value) { archive(ZipBuilder().add("game.ini", "[s]\nk=" + value + "\n")); }

  test_support::BoxRecorder boxes_;
};

// The listener reads "second", which only happens if game.ini is reloaded before the listeners
// run.
TEST_F(Reload, ReloadsGameIniBeforeCallingListeners) {
  Listener a("a");
  addReloadListener(&a);
  setGameIni("second");
  reloadAll();
  EXPECT_EQ(g_calls, std::vector<std::string>{"a:second"});
}

TEST_F(Reload, WithoutListenersStillReloadsGameIni) {
  setGameIni("third");
  reloadAll();
  EXPECT_STREQ(getIniValue("s", "k", 0, "-"), "third");
  EXPECT_TRUE(boxes_.boxes.empty());
}

// Adding the same listener twice keeps one entry, and removing one that is already gone is
// harmless.
TEST_F(Reload, ListenerAddedTwiceIsCalledOnceAndRemovedOneNotAtAll) {
  Listener a("a"), b("b");
  addReloadListener(&a);
  addReloadListener(&a);
  addReloadListener(&b);
  removeReloadListener(&b);
  removeReloadListener(&b);
  reloadAll();
  EXPECT_EQ(g_calls, std::vector<std::string>{"a:first"});
}

TEST_F(Reload, StaticReloaderCallsItsFunction) {
  static int count = 0;
  count = 0;
  StaticReloader reloader([] { ++count; });
  addReloadListener(&reloader);
  reloadAll();
  reloadAll();
  removeReloadListener(&reloader);
  EXPECT_EQ(count, 2);
}

TEST_F(Reload, ListenersMayChangeTheSetDuringTheWalk) {
  // Every listener destroys all the others and adds a new one: only the first in the set's order runs, and the
  // one it adds waits for the next reload.
  std::vector<std::unique_ptr<Listener>> owned(4);
  std::unique_ptr<Listener> added;
  for (size_t i = 0; i < owned.size(); ++i)
    owned[i] = std::make_unique<Listener>("l", [&owned, &added, i] {
      if (!added) added = std::make_unique<Listener>("added");
      addReloadListener(added.get());
      for (size_t j = 0; j < owned.size(); ++j)
        if (j != i) owned[j].reset();
    });
  for (auto& l : owned) addReloadListener(l.get());
  reloadAll();
  EXPECT_EQ(g_calls.size(), 1u);
  g_calls.clear();
  reloadAll();
  // On the second reload the survivor adds "added" again; it is already registered, so "added"
  // still runs exactly once.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "added:first"), 1);
}

TEST_F(Reload, ListenerMayRemoveItself) {
  Listener* self = nullptr;
  // self is set after construction because the lambda needs the listener's own address; the second
  // reload must log nothing.
  Listener once("once", [&] { removeReloadListener(self); });
  self = &once;
  addReloadListener(&once);
  reloadAll();
  reloadAll();
  EXPECT_EQ(g_calls, std::vector<std::string>{"once:first"});
}

}  // namespace
