#include "game/ChooseLevelScene.h"

#include <cstring>

#include "app/ini_store.h"
#include "framework/director/CCDirector.h"
#include "framework/nodes/CCProtocols.h"
#include "game/GameScene.h"
#include "game/LevelTwisted.h"
#include "menu/MenuLayer.h"
#include "menu/choose_level_text.h"

using namespace cocos2d;

ChooseLevelScene* ChooseLevelScene::create() { return createNode<ChooseLevelScene>(); }

ChooseLevelScene::~ChooseLevelScene() { removeReloadListener(this); }

bool ChooseLevelScene::init() {
  if (!MenuScene::init()) return false;
  if (MenuLayer* menu = getMenuLayer()) menu->setClickCallback(this);
  levelText_ = readLevelText();
  updateLevelLabel();
  addReloadListener(this);
  return true;
}

void ChooseLevelScene::onReload() {
  // The menu may rebuild itself after this listener has run (listeners run in no set order), so the next
  // frame sets the label again too. Only that frame: an untouched chooser leaves the frame loop idle.
  updateLevelLabel();
  if (isRunning()) scheduleUpdate();
}

void ChooseLevelScene::update(float) {
  unscheduleUpdate();
  updateLevelLabel();
}

void ChooseLevelScene::updateLevelLabel() { showLabel(levelLabelText(levelText_).c_str()); }

void ChooseLevelScene::showLabel(const char* text) {
  // Found at each use: a game.ini reload rebuilds the menu's nodes.
  MenuLayer* menu = getMenuLayer();
  if (auto* label = dynamic_cast<CCLabelProtocol*>(menu ? menu->findNodeById("level") : nullptr))
    label->setString(text);
}

void ChooseLevelScene::showMissingLevel() {
  // The number typed is not kept on screen: the next digit starts a new one.
  levelText_.clear();
  showLabel(getIniValue("misc", "missing_level", 0, levelLabelText(levelText_).c_str()));
}

void ChooseLevelScene::onClick(MenuLayer*, CCObject*, const char* function) {
  if (!function) return;
  if (std::strncmp(function, "num_", 4) == 0) {
    if (appendLevelDigit(levelText_, function)) updateLevelLabel();
    return;
  }
  if (std::strcmp(function, "clear") == 0) {
    levelText_.clear();
    updateLevelLabel();
    return;
  }
  const bool edit = std::strcmp(function, "edit_level") == 0;
  if ((!edit && std::strcmp(function, "go") != 0) || levelText_.empty()) return;

  // The number is kept even when the level then cannot be set up.
  storeLevelText(levelText_);
  const std::string name = "level" + levelText_;
  CCScene* next = nullptr;
  if (edit) {
    ScaledScene* scene = ScaledScene::create();
    MenuLayer* hud = MenuLayer::create("menu_editor", nullptr);
    if (!scene || !hud) return;
    scene->getContent()->addChild(hud);
    LevelTwisted* editor = LevelTwisted::create(name.c_str(), hud, true);
    if (!editor) return;
    scene->getContent()->addChild(editor);
    next = scene;
  } else {
    next = GameScene::create(name.c_str());
  }
  // A level that cannot be set up (none of that number, for one) keeps the chooser on screen.
  if (next)
    CCDirector::sharedDirector()->replaceScene(next);
  else
    showMissingLevel();
}
