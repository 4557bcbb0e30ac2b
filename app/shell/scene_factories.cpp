#include "app/shell/scene_factories.h"

// The gameplay layer and the level chooser are not part of the program yet: until they are, "game,..." and
// "choose_level" open nothing.
cocos2d::CCScene* createGameSceneFor(const std::string&) { return nullptr; }

cocos2d::CCScene* createChooseLevelScene() { return nullptr; }
