#include "menu/next_scene_popup.h"

#include "app/ini_store.h"
#include "menu/MenuLayer.h"

namespace {

// Above the scene's own menus, below the volume layer.
constexpr int kPopupZ = 10;

std::string g_waitingPopup;

}  // namespace

void openPopupInNextScene(const std::string& section) { g_waitingPopup = section; }

void openWaitingPopup(cocos2d::CCNode* content) {
  const std::string section = std::move(g_waitingPopup);
  g_waitingPopup.clear();
  // A popup that game.ini lacks would be an empty layer nobody can close.
  if (section.empty() || !content || !getIniStore().sections.count(section)) return;
  if (MenuLayer* popup = MenuLayer::create(section.c_str(), nullptr)) content->addChild(popup, kPopupZ);
}
