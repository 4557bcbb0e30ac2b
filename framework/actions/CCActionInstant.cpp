/*
 * Instant actions do their whole work in one update(1) called from step, whatever the time. Show,
 * Hide, toggle and place act on the target only when one is set, and Show and Hide reverse into
 * each other. Call-func actions retain their selector target, store a selector of the matching
 * signature and run it through callSelector. Each subclass overrides execute, and reverse builds a
 * new action with the same target and selector.
 */
#include "framework/actions/CCActionInstant.h"

#include "framework/actions/action_factory.h"
#include "framework/nodes/CCNode.h"

namespace cocos2d {

using action_factory::autoreleased;

void CCActionInstant::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    // Passing 1 makes the action's single effect happen on its first step.
    update(1.0f);
}

CCShow* CCShow::create() { return autoreleased(new CCShow()); }

void CCShow::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCHide* CCHide::create() { return autoreleased(new CCHide()); }

void CCHide::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCToggleVisibility* CCToggleVisibility::create() { return autoreleased(new CCToggleVisibility()); }

void CCToggleVisibility::update(float time)
{
    CC_UNUSED_PARAM(time);
    // Visibility is read at call time, so running the action twice restores the original state.
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

CCPlace* CCPlace::create(const CCPoint& position)
{
    CCPlace* place = new CCPlace();
    // The position is set after construction, replacing the default point before the action is
    // used.
    place->m_position = position;
    return autoreleased(place);
}

void CCPlace::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setPosition(m_position);
}

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_pSelectorTarget); }

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector)
{
    CCCallFunc* call = new CCCallFunc();
    // Retains the selector target; initWithTarget releases any earlier one.
    call->initWithTarget(selectorTarget);
    call->m_pCallFunc = selector;
    return autoreleased(call);
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget)
{
    // The new target is retained before the old one is released, so re-initialising with the same
    // object keeps it alive.
    CC_SAFE_RETAIN(selectorTarget);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = selectorTarget;
    return true;
}

void CCCallFunc::update(float time)
{
    CC_UNUSED_PARAM(time);
    // update goes through the virtual execute, so a subclass only needs execute to change the
    // call.
    execute();
}

// callSelector takes copies: the callee may release this action.
void CCCallFunc::execute() { callSelector(m_pSelectorTarget, m_pCallFunc); }

// Reversing a call runs the same call again.
CCFiniteTimeAction* CCCallFunc::reverse() { return create(m_pSelectorTarget, m_pCallFunc); }

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    CCCallFuncN* call = new CCCallFuncN();
    call->initWithTarget(selectorTarget);
    call->m_pCallFuncN = selector;
    return autoreleased(call);
}

void CCCallFuncN::execute() { callSelector(m_pSelectorTarget, m_pCallFuncN, m_pTarget); }

CCFiniteTimeAction* CCCallFuncN::reverse() { return create(m_pSelectorTarget, m_pCallFuncN); }

CCCallFuncND* CCCallFuncND::create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    CCCallFuncND* call = new CCCallFuncND();
    call->initWithTarget(selectorTarget);
    call->m_pCallFuncND = selector;
    // The data pointer is kept as given, with no retain, so it must outlive the action.
    call->m_pData = data;
    return autoreleased(call);
}

void CCCallFuncND::execute() { callSelector(m_pSelectorTarget, m_pCallFuncND, m_pTarget, m_pData); }

CCFiniteTimeAction* CCCallFuncND::reverse() { return create(m_pSelectorTarget, m_pCallFuncND, m_pData); }

CCCallFuncO::~CCCallFuncO() { CC_SAFE_RELEASE(m_pObject); }

CCCallFuncO* CCCallFuncO::create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object)
{
    CCCallFuncO* call = new CCCallFuncO();
    call->initWithTarget(selectorTarget);
    call->m_pCallFuncO = selector;
    // Retained here and released in the destructor, so the object lives as long as the action.
    CC_SAFE_RETAIN(object);
    call->m_pObject = object;
    return autoreleased(call);
}

void CCCallFuncO::execute() { callSelector(m_pSelectorTarget, m_pCallFuncO, m_pObject); }

// create retains the object again for the new action.
CCFiniteTimeAction* CCCallFuncO::reverse() { return create(m_pSelectorTarget, m_pCallFuncO, m_pObject); }

}  // namespace cocos2d
