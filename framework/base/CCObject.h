#pragma once
// The reference-counted base of every framework object and of every selector target.

#include "framework/base/ccMacros.h"

namespace cocos2d {

class CCNode;
class CCEvent;

class CCObject {
public:
    CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;
    // Deleting a fresh object (count 1, never autoreleased) is legal: create() does it when init fails.
    virtual ~CCObject();

    void retain()
    {
        CCAssert(m_uReference > 0, "retain on a destroyed object");
        ++m_uReference;
    }
    // Drops one reference; the object deletes itself when none is left.
    void release()
    {
        CCAssert(m_uReference > 0, "release on a destroyed object");
        if (--m_uReference == 0) delete this;
    }
    // Hands one reference to the current autorelease pool, which drops it when the frame ends.
    CCObject* autorelease();
    unsigned int retainCount() const { return m_uReference; }
    bool isSingleReference() const { return m_uReference == 1; }

    virtual bool isEqual(const CCObject* object) const { return this == object; }
    // Called by the scheduler for targets scheduled with scheduleUpdateForTarget.
    virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

    // A process-unique id, handy in logs.
    unsigned int m_uID;

protected:
    unsigned int m_uReference;
    // How many pending pool references the object has.
    unsigned int m_uAutoReleaseCount;

    friend class CCAutoreleasePool;
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

// Calls (target->*selector)(args...) when target and selector are set. Everything arrives by value on purpose:
// the callee may release whoever holds these, and GCC 12's UBSan vptr check re-reads member operands of a
// member-pointer call after the call.
template <typename Selector, typename... Args>
inline void callSelector(CCObject* target, Selector selector, Args... args)
{
    if (target && selector) (target->*selector)(args...);
}

#define schedule_selector(_SELECTOR) (::cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (::cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (::cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (::cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (::cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (::cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (::cocos2d::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (::cocos2d::SEL_Compare)(&_SELECTOR)

}  // namespace cocos2d
