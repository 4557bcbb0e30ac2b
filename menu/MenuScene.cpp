/*
 * Builds a menu scene by placing one MenuLayer for its section, with no click callback, inside the
 * scaled content.
 */
#include "menu/MenuScene.h"

#include "menu/MenuLayer.h"

MenuScene* MenuScene::create(const char* section) { return createNode<MenuScene>(section); }

bool MenuScene::init() {
  if (!ScaledScene::init()) return false;
  menuLayer_ = MenuLayer::create(section_.c_str(), nullptr);
  if (!menuLayer_) return false;
  getContent()->addChild(menuLayer_);
  return true;
}
