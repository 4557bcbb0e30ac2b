#pragma once
// Routes touches from the view to delegates.
//
// Targeted delegates are asked in ascending priority (lower first); among equal priorities the one registered
// last is asked first. A targeted delegate that returns true from ccTouchBegan claims the touch and receives its
// moved/ended/cancelled events; when it also swallows, later delegates never see the touch. Touches left over
// go to the standard delegates. While a dispatch runs, additions and removals are queued and applied after it
// (removals first); handlers retain their delegates, so a layer that removes itself from inside its own touch
// callback stays alive until the dispatch ends.

#include <vector>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCEvent;
class CCSet;
class CCTouch;
class CCTouchDelegate;

enum {
    CCTOUCHBEGAN,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,
    ccTouchMax,
};

// What the view calls with the touches of one event.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* event) = 0;
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    bool init() { return true; }

    // Off during scene transitions: touches are then dropped.
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_bDispatchEvents = dispatchEvents; }

    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, CCTouchDelegate* delegate);

    // True when the delegate is registered (queued changes not yet applied are not counted).
    bool isDelegateRegistered(CCTouchDelegate* delegate) const;
    unsigned int targetedDelegateCount() const { return (unsigned int)m_targeted.size(); }

    void touches(CCSet* touches, CCEvent* event, unsigned int index);
    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

private:
    struct Handler {
        CCTouchDelegate* delegate;
        CCObject* retained;  // the delegate as an object, when it is one
        int priority;
        bool targeted;
        bool swallows;
        CCSet* claimed;
    };

    Handler* makeHandler(CCTouchDelegate* delegate, int priority, bool targeted, bool swallows);
    void destroyHandler(Handler* handler);
    void addHandler(Handler* handler);
    void forceAddHandler(Handler* handler);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    void applyQueuedChanges();

    std::vector<Handler*> m_targeted;
    std::vector<Handler*> m_standard;
    std::vector<Handler*> m_toAdd;
    std::vector<CCTouchDelegate*> m_toRemove;
    bool m_bToQuit;
    int m_nDispatchDepth;
    bool m_bDispatchEvents;
};

}  // namespace cocos2d
