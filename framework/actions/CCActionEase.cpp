/*
 * Ease actions wrap a retained inner interval action and forward start, stop and update to it,
 * passing the time through the subclass's ease curve. The macros give each named ease a create,
 * which returns null for a null action. They also give it a reverse, which builds the paired ease
 * around the reversed inner action. Rate eases store their rate before the shared initialisation
 * runs.
 */
#include "framework/actions/CCActionEase.h"

#include <cmath>

#include "framework/actions/action_factory.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265358979f;
// Back eases use this overshoot to dip below 0 (BackIn) or rise above 1 (BackOut) before settling.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

bool CCActionEase::initWithAction(CCActionInterval* action)
{
    if (!action) return false;
    // The ease takes the inner action's duration, so both reach their end together.
    initWithDuration(action->getDuration());
    // The new action is retained before the old one is released, so passing the same action again
    // does not free it.
    action->retain();
    CC_SAFE_RELEASE(m_pInner);
    m_pInner = action;
    return true;
}

void CCActionEase::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Needs initWithAction first, since m_pInner starts as null.
    m_pInner->startWithTarget(target);
}

void CCActionEase::stop()
{
    m_pInner->stop();
    CCActionInterval::stop();
}

// A time of 1 goes through unchanged, so the inner action ends exactly at its end values whatever
// the curve gives; ExponentialIn alone would give 0.999 there.
void CCActionEase::update(float time) { m_pInner->update(time >= 1.0f ? 1.0f : ease(time)); }

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate)
{
    // Worked example: a rate of 2 makes CCEaseIn square the time (0.5 gives 0.25) and makes
    // CCEaseOut take its square root (0.5 gives about 0.707).
    m_fRate = rate;
    return CCActionEase::initWithAction(action);
}

namespace {

template <typename T, typename... Rate>
T* makeEase(CCActionInterval* action, Rate... rate)
{
    if (!action) return nullptr;
    T* ease = new T();
    // The rate pack is empty for plain eases, so one helper serves both create forms.
    ease->initWithAction(action, rate...);
    return action_factory::autoreleased(ease);
}

// The counterpart ease around the reversed inner action; null when the inner action has no reverse.
template <typename Reverse, typename... Rate>
CCActionInterval* reverseEase(CCActionInterval* inner, Rate... rate)
{
    CCActionInterval* reversed = inner->reverse();
    return reversed ? Reverse::create(reversed, rate...) : nullptr;
}

}  // namespace

#define CC_DEFINE_EASE_RATE(NAME, REVERSE)                                                                    \
    NAME* NAME::create(CCActionInterval* action, float rate) { return makeEase<NAME>(action, rate); }         \
    CCActionInterval* NAME::reverse() { return reverseEase<REVERSE>(m_pInner, m_fRate); }

#define CC_DEFINE_EASE(NAME, REVERSE)                                                                         \
    NAME* NAME::create(CCActionInterval* action) { return makeEase<NAME>(action); }                           \
    CCActionInterval* NAME::reverse() { return reverseEase<REVERSE>(m_pInner); }

// Each line names a class and its reverse. In and Out eases swap, InOut eases pair with
// themselves, and the rate carries over unchanged.
CC_DEFINE_EASE_RATE(CCEaseIn, CCEaseOut)
CC_DEFINE_EASE_RATE(CCEaseOut, CCEaseIn)
CC_DEFINE_EASE_RATE(CCEaseInOut, CCEaseInOut)
CC_DEFINE_EASE(CCEaseSineIn, CCEaseSineOut)
CC_DEFINE_EASE(CCEaseSineOut, CCEaseSineIn)
CC_DEFINE_EASE(CCEaseSineInOut, CCEaseSineInOut)
CC_DEFINE_EASE(CCEaseExponentialIn, CCEaseExponentialOut)
CC_DEFINE_EASE(CCEaseExponentialOut, CCEaseExponentialIn)
CC_DEFINE_EASE(CCEaseExponentialInOut, CCEaseExponentialInOut)
CC_DEFINE_EASE(CCEaseBackIn, CCEaseBackOut)
CC_DEFINE_EASE(CCEaseBackOut, CCEaseBackIn)

float CCEaseIn::ease(float t) const { return std::pow(t, m_fRate); }

float CCEaseOut::ease(float t) const { return std::pow(t, 1 / m_fRate); }

float CCEaseInOut::ease(float t) const
{
    t *= 2;
    // Worked example: with rate 2 at t 0.25, t becomes 0.5 and the result is 0.5 * 0.25 = 0.125.
    // Both halves give 0.5 at the midpoint.
    return t < 1 ? 0.5f * std::pow(t, m_fRate) : 1.0f - 0.5f * std::pow(2 - t, m_fRate);
}

float CCEaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

float CCEaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

float CCEaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

// At t 0 the formula gives 2^-10 - 0.001, slightly below 0, so 0 is returned instead.
float CCEaseExponentialIn::ease(float t) const { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }

// At t 1 the formula gives 1 - 2^-10, so 1 is returned exactly.
float CCEaseExponentialOut::ease(float t) const { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float CCEaseExponentialInOut::ease(float t) const
{
    t *= 2;
    // Both halves give 0.5 at the midpoint: 0.5 * 2^0 from the first, and 0.5 * (2 - 2^0) from the
    // second.
    return t < 1 ? 0.5f * std::pow(2.0f, 10 * (t - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float CCEaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float CCEaseBackOut::ease(float t) const
{
    // Shifting time to -1..0 mirrors the BackIn curve, so it ends at exactly 1 when t is 1.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

}  // namespace cocos2d
