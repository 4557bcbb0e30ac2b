#pragma once
// The root of a displayed tree: as large as the window, placed by its lower-left corner, scaling and rotating
// about its centre.

#include "framework/nodes/CCNode.h"

namespace cocos2d {

class CCScene : public CCNode {
public:
    CCScene();
    CREATE_FUNC(CCScene)
    bool init() override;

    // Transition scenes answer true; the director then leaves the enter/exit calls of the scenes to them.
    virtual bool isTransitionScene() const { return false; }
};

}  // namespace cocos2d
