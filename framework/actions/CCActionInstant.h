#pragma once
// Actions that happen at once, in their first step. Call-func actions retain their selector target (and
// CCCallFuncO its object); the callee may remove the acting node, with cleanup, from inside the call.

#include "framework/actions/CCAction.h"
#include "framework/base/CCGeometry.h"

namespace cocos2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
    void update(float time) override { CC_UNUSED_PARAM(time); }
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override { return create(); }
};

class CCPlace : public CCActionInstant {
public:
    static CCPlace* create(const CCPoint& position);
    void update(float time) override;

private:
    CCPoint m_position;
};

class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
    bool initWithTarget(CCObject* selectorTarget);

    void update(float time) override;
    virtual void execute();
    CCObject* getTargetCallback() const { return m_pSelectorTarget; }
    CCFiniteTimeAction* reverse() override;

protected:
    CCObject* m_pSelectorTarget = nullptr;
    SEL_CallFunc m_pCallFunc = nullptr;
};

// Calls selector(node) with the node running the action.
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
    void execute() override;
    CCFiniteTimeAction* reverse() override;

private:
    SEL_CallFuncN m_pCallFuncN = nullptr;
};

// Calls selector(node, data).
class CCCallFuncND : public CCCallFunc {
public:
    static CCCallFuncND* create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);
    void execute() override;
    CCFiniteTimeAction* reverse() override;

private:
    SEL_CallFuncND m_pCallFuncND = nullptr;
    void* m_pData = nullptr;
};

// Calls selector(object); the object is retained until the action goes.
class CCCallFuncO : public CCCallFunc {
public:
    ~CCCallFuncO() override;
    static CCCallFuncO* create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object);
    void execute() override;
    CCObject* getObject() const { return m_pObject; }
    CCFiniteTimeAction* reverse() override;

private:
    SEL_CallFuncO m_pCallFuncO = nullptr;
    CCObject* m_pObject = nullptr;
};

}  // namespace cocos2d
