/*
 * Thin wrappers that hand the section name's C string to GameScene::create and build the level
 * chooser.
 */
#include "shell/scene_factories.h"

#include "game/ChooseLevelScene.h"
#include "game/GameScene.h"

cocos2d::CCScene* createGameSceneFor(const std::string& section) { return GameScene::create(section.c_str()); }

cocos2d::CCScene* createChooseLevelScene() { return ChooseLevelScene::create(); }
