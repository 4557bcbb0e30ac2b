/*
 * Declares actions that run over a duration: a base class that counts elapsed time from the dt
 * passed to step, composite actions that hold and drive other actions (sequence, repeat, repeat
 * forever, spawn, reverse time), and leaf actions that move, scale, rotate, jump, blink, fade or
 * tint a target node. Most leaf actions keep the target's starting value next to an end value or a
 * delta. The -To variants of move and jump derive from their -By variants and reuse their fields
 * and update. reverse returns nullptr from the base class, so it only gives an action where a
 * subclass supplies one.
 */
#pragma once
// Actions that run over a duration. A duration of 0 is allowed: such an action completes at its first step.
// The first step only starts the clock (elapsed 0); later steps add their dt.

#include "framework/actions/CCAction.h"
#include "framework/base/CCArray.h"
#include "framework/base/CCGeometry.h"
#include "framework/base/ccTypes.h"

namespace cocos2d {

// Subclasses mostly override update and leave step to this class, which is where m_elapsed and
// m_bFirstTick are kept; CCRepeatForever is the one subclass here that overrides step itself.
class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}
    bool initWithDuration(float duration);

    float getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(CCNode* target) override;
    // CCScaleTo, CCRotateTo, CCFadeTo and CCTintTo inherit this nullptr without overriding it, and
    // CCMoveTo and CCJumpTo return nullptr explicitly, so a caller must check the result before
    // running it.
    CCActionInterval* reverse() override { return nullptr; }

protected:
    // Sum of the dt values from every step after the first; getElapsed reads it.
    float m_elapsed;
    // Starts true, so the next step is treated as the first one.
    bool m_bFirstTick;
};

// Runs its actions one after the other; retains them.
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    // The actions up to a terminating null.
    static CCSequence* create(CCFiniteTimeAction* action1, ...);
    static CCSequence* create(CCArray* actions);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    // Two slots only, so a sequence of more than two actions can exist only as pairs nested inside
    // each other.
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    float m_split = 0;
    // Starts at -1, which indexes neither slot of m_pActions.
    int m_last = -1;
};

// Runs the inner action a number of times.
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;
    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    // times is unsigned, so a negative int passed in is converted to a very large count.
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;
    CCActionInterval* reverse() override;
    CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }

private:
    unsigned int m_uTimes = 0;
    unsigned int m_uTotal = 0;
    CCFiniteTimeAction* m_pInnerAction = nullptr;
};

// Restarts the inner action whenever it completes, carrying the extra time over. Never done.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    void startWithTarget(CCNode* target) override;
    // Overrides step rather than update, so it works with the raw dt, which it needs to carry time
    // left over past the inner action's end into the restarted run.
    void step(float dt) override;
    // Always false, so the action ends only when something outside stops it.
    bool isDone() const override { return false; }
    CCActionInterval* reverse() override;
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

private:
    CCActionInterval* m_pInnerAction = nullptr;
};

// Runs two or more actions at once; lasts as long as the longest.
class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;
    static CCSpawn* create(CCFiniteTimeAction* action1, ...);
    static CCSpawn* create(CCArray* actions);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    // Two slots as in CCSequence, so a spawn of three or more actions can exist only as nested
    // pairs.
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);
    // Ignores the progress value: the action only takes up its duration and leaves the target
    // untouched.
    void update(float time) override { CC_UNUSED_PARAM(time); }
    // A wait has no direction, so its reverse is a fresh delay of the same length.
    CCActionInterval* reverse() override { return create(m_fDuration); }
};

class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint& delta);
    bool initWithDuration(float duration, const CCPoint& delta);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
};

// Overrides only startWithTarget and reverse, so it runs on CCMoveBy's update with the inherited
// delta and start fields; m_endPosition is its only extra state.
class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override { return nullptr; }

private:
    CCPoint m_endPosition;
};

// Ends at the given scale on both axes, starting from the target's current x and y scale.
class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    // Scales default to 1 and deltas to 0, the values that leave a node unchanged.
    float m_fStartScaleX = 1, m_fStartScaleY = 1;
    float m_fEndScaleX = 1, m_fEndScaleY = 1;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Keeps CCScaleTo's fields and update and overrides only startWithTarget and reverse, so both
// classes run the same update.
class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* create(float duration, float scale);
    static CCScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
};

// Degrees, clockwise; takes the shorter way round.
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    float m_fDstAngle = 0;
    float m_fStartAngle = 0;
    float m_fDiffAngle = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    float m_fAngle = 0;
    float m_fStartAngle = 0;
};

// Parabolic hops along a straight move.
class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* create(float duration, const CCPoint& delta, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
};

// Like CCMoveTo, it reuses the parent's update and fields, differing in startWithTarget and in
// giving no reverse.
class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override { return nullptr; }

private:
    CCPoint m_endPosition;
};

// Toggles visibility so the target shows blinks times.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* create(float duration, unsigned int blinks);
    bool initWithDuration(float duration, unsigned int blinks);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    // A blink looks the same run forwards or backwards, so the reverse is a new blink with the
    // same duration and count.
    CCActionInterval* reverse() override { return create(m_fDuration, m_nTimes); }

private:
    unsigned int m_nTimes = 0;
    bool m_bOriginalState = true;
};

// Fades act on targets with CCRGBAProtocol and do nothing to other nodes.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);
    void update(float time) override;
    CCActionInterval* reverse() override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);
    void update(float time) override;
    CCActionInterval* reverse() override;
};

// From the current opacity to the given one, ending exactly there.
class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    // GLubyte values, so both ends of the fade lie in 0 to 255.
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    ccColor3B m_to{0, 0, 0};
    ccColor3B m_from{0, 0, 0};
};

class CCTintBy : public CCActionInterval {
public:
    static CCTintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    // Signed GLshort, unlike the GLubyte channels of CCTintTo, so a delta can lower a channel as
    // well as raise it.
    GLshort m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    GLshort m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// Plays another action backwards in time.
class CCReverseTime : public CCActionInterval {
public:
    ~CCReverseTime() override;
    static CCReverseTime* create(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

private:
    // The action played backwards; the class declares its own destructor and stop, as CCSequence
    // and CCRepeat do for the actions they hold.
    CCFiniteTimeAction* m_pOther = nullptr;
};

}  // namespace cocos2d
