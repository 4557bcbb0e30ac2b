/*
 * Sets up a scene that scales and rotates about its centre but is positioned by its corner, sized
 * to the window at init.
 */
#include "framework/nodes/CCScene.h"

#include "framework/director/CCDirector.h"

namespace cocos2d {

CCScene::CCScene()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

bool CCScene::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace cocos2d
