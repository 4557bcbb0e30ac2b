/*
 * Sets the game up at launch: menu functions, leftover-write cleanup, version check, analytics, a
 * 60 fps director and the intro menu. Each frame pumps audio, then carries out a pending quit or
 * asks about an update. Menu names such as "game,<section>" or "highscore,<name>" become scenes
 * with transitions. A signal only sets an atomic flag, which the frame or the run loop takes.
 */
#include "shell/AppDelegate.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "analytics/tracker_settings.h"
#include "app/SimpleAudioEngine.h"
#include "app/analytics_facade.h"
#include "app/data_folder.h"
#include "app/format_string.h"
#include "app/ini_store.h"
#include "app/play_sample.h"
#include "app/update_check.h"
#include "app/variant_toggle.h"
#include "app/window_close_guard.h"
#include "framework/director/CCDirector.h"
#include "framework/platform/CCEGLView.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_labels.h"
#include "menu/highscore_scene.h"
#include "menu/transitions.h"
#include "os/message_box.h"
#include "shell/scene_factories.h"

using namespace cocos2d;

namespace {

std::atomic<bool> g_quitRequested{false};
// Only lock-free atomics may be touched from a signal handler, which requestQuit runs in.
static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is set from a signal handler");

const char* const kDefaultUpdateText =
    "Ostrevale published a new version of this game (v%s) - you currently have v%s. Would you like to update?";

// Compares only the prefix's length, so "game," matches "game,forest".
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A null scene (its init failed) leaves the running one in place.
bool replaceWith(CCScene* scene) {
  if (scene) CCDirector::sharedDirector()->replaceScene(scene);
  // Always true: the menu function counts as handled even when no scene was made.
  return true;
}

}  // namespace

void requestQuit(int) { g_quitRequested.store(true); }

// exchange reads and clears the flag in one step, so only one caller gets true for each request.
bool takeQuitRequest() { return g_quitRequested.exchange(false); }

void registerDelegateMenuFunctions(IMenuFunction* delegate) {
  for (const char* name : {"game,*", "test_highscore_entry", "test_highscore", "run_test", "highscore,*",
                           "choose_level", "toggle_variant"})
    addMenuFunction(name, delegate);
}

bool promptForUpdate() {
  std::string have, found;
  if (!checkNewVersion(have, found)) return false;
  // The text comes from game.ini: its "%s" are filled in here, it is never used as a printf format.
  char text[kFormatStringSize];
  // found fills the first "%s" and have the second: with found "2.1" and have "2.0" the default
  // reads "(v2.1) - you currently have v2.0".
  formatTwoStrings(text, sizeof text, getIniValue("localization", "new_version", 0, kDefaultUpdateText),
                   found.c_str(), have.c_str());
  const char* title = getIniValue("localization", "new_version_title", 0, "Update found!");
  return os::askYesNo(title, text);
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
  CocosDenshion::SimpleAudioEngine::sharedEngine()->end();
  analyticsShutdown();
}

bool AppDelegate::applicationDidFinishLaunching() {
  registerDelegateMenuFunctions(this);
  removeInterruptedWrites();
  startVersionCheck();
  analyticsInit(Tracker::kDefaultGameId, Tracker::kDefaultGuid);
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(CCEGLView::sharedOpenGLView());
  director->setAnimationInterval(1.0 / 60);
  // If the intro menu cannot be built, no scene runs, but launch still reports success.
  if (CCScene* first = MenuScene::create("menu_intro")) director->runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  CCDirector::sharedDirector()->stopAnimation();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  CCDirector::sharedDirector()->startAnimation();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

bool AppDelegate::frameUpdateNeeded() {
  return g_quitRequested.load() || versionReplyWaiting() ||
         CocosDenshion::SimpleAudioEngine::sharedEngine()->isOutputRunning();
}

void AppDelegate::frameUpdate(float dt) {
  clearSamplesThisFrame();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->update(dt);
  // A pending quit ends the director before an update prompt could open a modal box.
  if (takeQuitRequest()) {
    CCDirector::sharedDirector()->end();
    return;
  }
  // Yes ends the game; No, or no newer version found, keeps it running.
  if (promptForUpdate()) CCDirector::sharedDirector()->end();
}

// The run loop takes the same flag, so a request taken here is not seen again by frameUpdate.
bool AppDelegate::quitRequested() { return takeQuitRequest(); }

void AppDelegate::windowCloseRequested() { requestWindowClose(); }

bool AppDelegate::executeFromMenu(MenuLayer* layer, const char* function) {
  if (!function) return false;
  if (startsWith(function, "game,")) {
    // Skips the 5 characters of "game,": "game,forest" gives the section "forest", whose "menu"
    // key names the transition.
    const std::string section = function + 5;
    CCScene* scene = createGameSceneFor(section);
    // A failed scene still counts as handled and leaves the running scene in place.
    if (!scene) return true;
    return replaceWith(createTransition(getIniValue(section.c_str(), "menu", 0, ""), scene));
  }
  if (std::strcmp(function, "test_highscore_entry") == 0)
    return replaceWith(HighscoreEntryScene::create("h-test", 100, 1));
  if (std::strcmp(function, "test_highscore") == 0)
    return replaceWith(HighscoreScene::create("h-test", "menu_highscore_test"));
  if (std::strcmp(function, "choose_level") == 0) return replaceWith(createChooseLevelScene());
  if (startsWith(function, "highscore,")) {
    // Skips the 10 characters of "highscore,": "highscore,easy" opens "h-easy" with the menu and
    // transition "menu_highscore_easy".
    const std::string rest = function + 10;
    const std::string menu = "menu_highscore_" + rest;
    CCScene* scene = HighscoreScene::create("h-" + rest, menu);
    if (!scene) return true;
    return replaceWith(createTransition(menu.c_str(), scene));
  }
  if (std::strcmp(function, "toggle_variant") == 0) {
    // Flips the variant flag and relabels the menu item that calls this function, with its text
    // taken from getLabel.
    g_variantToggle = !g_variantToggle;
    if (layer) setNodeText(layer->findNodeByFunction(function), getLabel(function));
    return true;
  }
  // "run_test" is registered but not handled here, so it returns false, as unknown names do.
  return false;
}

const char* AppDelegate::getLabel(const char* function) {
  if (function && std::strcmp(function, "toggle_variant") == 0)
    return variantLabel(g_variantToggle);
  return nullptr;
}
