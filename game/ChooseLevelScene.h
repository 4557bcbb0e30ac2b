#pragma once
// The puzzle levels' keypad: the player types a level number of up to three digits and plays that level or
// opens it in the level editor. The number is kept in the data folder's "level" file.

#include <string>

#include "app/menu_function.h"
#include "app/reload_registry.h"
#include "menu/MenuScene.h"

class ChooseLevelScene : public MenuScene, public IClickCallback, public IOnReload {
 public:
  static ChooseLevelScene* create();

  ChooseLevelScene() : MenuScene("menu_choose_level_debug") {}
  ~ChooseLevelScene() override;
  bool init() override;

  void onClick(MenuLayer* layer, cocos2d::CCObject* sender, const char* function) override;
  void updateLevelLabel();
  // A reload rebuilds the menu from game.ini: the label shows the typed number again.
  void onReload() override;
  void update(float dt) override;

  const std::string& getLevelText() const { return levelText_; }

 private:
  void showLabel(const char* text);
  void showMissingLevel();

  std::string levelText_;
};
