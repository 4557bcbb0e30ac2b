/*
 * Lookups that game layers make on their HUD and popups; the HUD lookups accept a missing HUD or
 * node.
 */
#include "game/layer_hud.h"

#include <string>

#include "menu/MenuLayer.h"
#include "menu/highscore_labels.h"
#include "menu/unsaved_highscores.h"

cocos2d::CCNode* hudNode(MenuLayer* hud, const char* id) { return hud ? hud->findNodeById(id) : nullptr; }

void showTopScore(MenuLayer* hud, const char* table) {
  cocos2d::CCNode* top = hudNode(hud, "topscore");
  if (!top) return;
  const HighscoreTable scores = currentHighscoreTable(table);
  if (!scores.empty()) setNodeText(top, std::to_string(scores.front().score).c_str());
}

MenuLayer* openPopupOf(const cocos2d::CCNode* gameLayer) {
  MenuLayer* popup = nullptr;
  cocos2d::CCObject* child = nullptr;
  // The last menu-layer child in child order wins and is taken as the newest popup.
  CCARRAY_FOREACH(gameLayer->getChildren(), child) {
    if (auto* layer = dynamic_cast<MenuLayer*>(child)) popup = layer;
  }
  return popup;
}
