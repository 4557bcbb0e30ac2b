#pragma once
// A popup that a scene leaves to the scene after it: what went wrong as a scene was left (its entry could not
// be stored) is told on the scene the player sees next.
#include <string>

namespace cocos2d {
class CCNode;
}

// The game.ini popup section that the next scene to arrive opens.
void openPopupInNextScene(const std::string& section);

// Opens the popup left for the scene that has just arrived, in its content, once; nothing when none waits or
// game.ini lacks it.
void openWaitingPopup(cocos2d::CCNode* content);
