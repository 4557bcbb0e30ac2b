/*
 * Declares the ease base, which owns a retained inner action, a base that adds a rate for the
 * power eases, and macros that stamp out each named ease with create, reverse and its curve.
 * Subclasses replace only ease, while starting, stopping and updating stay in the base. The macros
 * are undefined at the end of the header. Their definitions come from the matching CC_DEFINE
 * macros in the source file.
 */
#pragma once
// Ease actions: run an inner interval action with its time curve reshaped.

#include "framework/actions/CCActionInterval.h"

namespace cocos2d {

// The base ease uses the identity curve, so on its own it plays the inner action unchanged.
class CCActionEase : public CCActionInterval {
public:
    ~CCActionEase() override;
    bool initWithAction(CCActionInterval* action);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* getInnerAction() const { return m_pInner; }

protected:
    // The eased time for a linear time t in 0..1.
    virtual float ease(float t) const { return t; }

    // Retained; released in the destructor and whenever initWithAction replaces it.
    CCActionInterval* m_pInner = nullptr;
};

class CCEaseRateAction : public CCActionEase {
public:
    bool initWithAction(CCActionInterval* action, float rate);
    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

protected:
    // The default of 1 keeps the power eases linear until a rate is given.
    float m_fRate = 1;
};

// Each expansion declares a complete class, while the ease curve is written by hand in the source
// file.
#define CC_DECLARE_EASE_RATE(NAME)                                      \
    class NAME : public CCEaseRateAction {                              \
    public:                                                             \
        static NAME* create(CCActionInterval* action, float rate);      \
        CCActionInterval* reverse() override;                           \
                                                                        \
    protected:                                                          \
        float ease(float t) const override;                             \
    };

#define CC_DECLARE_EASE(NAME)                                           \
    class NAME : public CCActionEase {                                  \
    public:                                                             \
        static NAME* create(CCActionInterval* action);                  \
        CCActionInterval* reverse() override;                           \
                                                                        \
    protected:                                                          \
        float ease(float t) const override;                             \
    };

CC_DECLARE_EASE_RATE(CCEaseIn)
CC_DECLARE_EASE_RATE(CCEaseOut)
CC_DECLARE_EASE_RATE(CCEaseInOut)
CC_DECLARE_EASE(CCEaseSineIn)
CC_DECLARE_EASE(CCEaseSineOut)
CC_DECLARE_EASE(CCEaseSineInOut)
CC_DECLARE_EASE(CCEaseExponentialIn)
CC_DECLARE_EASE(CCEaseExponentialOut)
CC_DECLARE_EASE(CCEaseExponentialInOut)
CC_DECLARE_EASE(CCEaseBackIn)
CC_DECLARE_EASE(CCEaseBackOut)

#undef CC_DECLARE_EASE_RATE
#undef CC_DECLARE_EASE

}  // namespace cocos2d
