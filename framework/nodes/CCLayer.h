#pragma once
// A window-sized node that can receive touches, keypad messages and accelerometer data. Registration with the
// dispatchers happens when the layer enters the running scene (priorities are read then) and is undone when it
// leaves; toggling an input while running registers or unregisters at once.

#include "framework/input/CCAccelerometerDelegate.h"
#include "framework/input/CCKeypadDelegate.h"
#include "framework/input/CCTouchDelegate.h"
#include "framework/nodes/CCNode.h"

namespace cocos2d {

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    CREATE_FUNC(CCLayer)
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // One-by-one: a targeted delegate at the touch priority (0 by default) that swallows. All-at-once: a
    // standard delegate.
    virtual void registerWithTouchDispatcher();

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;

    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode() const { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_nTouchPriority; }

    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { m_bAccelerometerEnabled = enabled; }
    virtual void setAccelerometerInterval(double interval) { CC_UNUSED_PARAM(interval); }

    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);

    // No script engine: the keys are simply not consumed.
    bool keyBackClicked() override { return false; }
    bool keyMenuClicked() override { return false; }

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    // A changed touch mode or priority only takes effect through a new registration.
    void reregisterTouches();

    ccTouchesMode m_eTouchMode;
    int m_nTouchPriority;
};

}  // namespace cocos2d
