#pragma once
// The action base classes. An action changes its target over time while the action manager steps it.

#include "framework/base/CCObject.h"
#include "framework/base/ccConstants.h"

namespace cocos2d {

class CCNode;

class CCAction : public CCObject {
public:
    CCAction();

    virtual bool isDone() const { return true; }
    // Called once before the first step; the target is not retained (the action manager retains it).
    virtual void startWithTarget(CCNode* target);
    // Called when the action finishes or is removed; the action no longer touches its target afterwards.
    virtual void stop();
    // dt in seconds since the last step.
    virtual void step(float dt);
    // time runs from 0 to 1 over the action's duration.
    virtual void update(float time) override;

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* target) { m_pOriginalTarget = target; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget;
    CCNode* m_pTarget;
    int m_nTag;
};

class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() : m_fDuration(0) {}
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    // A new (autoreleased) action that plays this one backwards; null when the action has no reverse.
    virtual CCFiniteTimeAction* reverse() { return nullptr; }

protected:
    float m_fDuration;
};

}  // namespace cocos2d
