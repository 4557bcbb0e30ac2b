/*
 * Implements the layer's input registration. Touch and keypad flags can be set at any time, but
 * the dispatchers only hear about them while the layer runs. onEnter registers, onExit
 * unregisters, and setters register or unregister at once only when running. Touch mode and
 * priority are read at registration, so changing either re-registers an enabled layer.
 */
#include "framework/nodes/CCLayer.h"

#include "framework/director/CCDirector.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/input/CCTouchDispatcher.h"

namespace cocos2d {

CCLayer::CCLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_eTouchMode(kCCTouchesAllAtOnce),
      m_nTouchPriority(0)
{
    // Positioned by its lower-left corner while scaling and rotating about its centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

bool CCLayer::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCLayer::registerWithTouchDispatcher()
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // All-at-once uses a standard delegate; any other mode uses a targeted delegate that swallows
    // the touches it claims.
    if (m_eTouchMode == kCCTouchesAllAtOnce) dispatcher->addStandardDelegate(this, m_nTouchPriority);
    else dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
}

bool CCLayer::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    // Claims no touch, so a targeted layer passes every touch on unless a subclass overrides this.
    return false;
}

void CCLayer::setTouchEnabled(bool enabled)
{
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    // While not running, only the flag is recorded; onEnter registers later.
    if (!m_bRunning) return;
    if (enabled) registerWithTouchDispatcher();
    else CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

void CCLayer::setTouchMode(ccTouchesMode mode)
{
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    reregisterTouches();
}

void CCLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    reregisterTouches();
}

void CCLayer::reregisterTouches()
{
    if (!m_bTouchEnabled) return;
    // Unregistering then registering picks up the new mode or priority; when not running both
    // calls only flip the flag.
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) dispatcher->addDelegate(this);
    else dispatcher->removeDelegate(this);
}

void CCLayer::onEnter()
{
    CCDirector* director = CCDirector::sharedDirector();
    // Touches are registered before the children enter, the keypad after.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit()
{
    CCDirector* director = CCDirector::sharedDirector();
    // Unregistered before the children exit.
    if (m_bTouchEnabled) director->getTouchDispatcher()->removeDelegate(this);
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() { CCNode::onEnterTransitionDidFinish(); }

}  // namespace cocos2d
