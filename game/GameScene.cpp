#include "game/GameScene.h"

#include "app/ini_store.h"
#include "game/LevelLayer.h"
#include "game/LevelPuzzleTrouble.h"
#include "game/LevelTwisted.h"
#include "game/level_catalogue.h"
#include "menu/MenuLayer.h"

GameScene* GameScene::create(const char* name) { return createNode<GameScene>(name); }

GameScene::~GameScene() = default;

GameScene::LayerKind GameScene::layerKindFor(const std::string& name) {
  if (name.find("trouble") != std::string::npos) return LayerKind::Trouble;
  if (name.compare(0, 5, "level") == 0) return LayerKind::Puzzle;
  return LayerKind::Bottle;
}

bool GameScene::init() {
  if (!ScaledScene::init()) return false;
  // A puzzle level that does not exist would be an empty board without limits.
  if (layerKindFor(name_) == LayerKind::Puzzle && !levelExists(name_)) return false;
  const char* menu = getIniValue(name_.c_str(), "menu", 0, "menu_game");
  MenuLayer* hud = MenuLayer::create(menu, nullptr);
  if (!hud) return false;
  getContent()->addChild(hud);

  cocos2d::CCLayer* layer = nullptr;
  switch (layerKindFor(name_)) {
    case LayerKind::Trouble:
      layer = LevelPuzzleTrouble::create(name_.c_str(), hud);
      break;
    case LayerKind::Puzzle:
      layer = LevelTwisted::create(name_.c_str(), hud, false);
      break;
    case LayerKind::Bottle:
      layer = LevelLayer::create(name_.c_str(), hud);
      break;
  }
  // Without a game layer there is no game: the menu that asked for it stays.
  if (!layer) return false;
  getContent()->addChild(layer);
  return true;
}
