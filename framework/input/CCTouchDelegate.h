#pragma once
// Receivers of touches. Targeted delegates get one touch at a time and claim it in ccTouchBegan; standard
// delegates get the sets. Every slot has an empty default.

#include "framework/base/ccMacros.h"

namespace cocos2d {

class CCTouch;
class CCEvent;
class CCSet;

class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;

    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event)
    {
        CC_UNUSED_PARAM(touch);
        CC_UNUSED_PARAM(event);
        return false;
    }
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); }
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); }
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event)
    {
        CC_UNUSED_PARAM(touch);
        CC_UNUSED_PARAM(event);
    }

    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event)
    {
        CC_UNUSED_PARAM(touches);
        CC_UNUSED_PARAM(event);
    }
};

class CCTargetedTouchDelegate : public CCTouchDelegate {
};

class CCStandardTouchDelegate : public CCTouchDelegate {
};

}  // namespace cocos2d
