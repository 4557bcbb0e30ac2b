#pragma once
// The gameplay and level-chooser scenes that the delegate's menu functions open. Each returns null when its
// scene cannot be made; the menu action then does nothing.

#include <string>

namespace cocos2d {
class CCScene;
}

// The game scene for a game.ini game section ("game_orig", "game_zen", ...).
cocos2d::CCScene* createGameSceneFor(const std::string& section);

// The level chooser.
cocos2d::CCScene* createChooseLevelScene();
