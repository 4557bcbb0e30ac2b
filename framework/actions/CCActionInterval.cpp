/*
 * Interval actions turn the time passed to step into a fraction from 0 to 1 for update, and
 * composites build on that. Sequences and spawns pair two actions, repeats drive one action a set
 * or unlimited number of times, and reverse time plays another action backwards. Variadic and
 * array creators nest the given actions left to right into pairs. Concrete actions read start
 * values from the target in startWithTarget and write interpolated values in update, so
 * startWithTarget must come before the first step. Composites retain their children and start,
 * update and stop them with the same target.
 */
#include "framework/actions/CCActionInterval.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "framework/actions/CCActionInstant.h"
#include "framework/actions/action_factory.h"
#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"

namespace cocos2d {

using action_factory::autoreleased;

namespace {
// Reads arguments until a null pointer, so the variadic list must end with null; a null first
// action gives an empty list.
std::vector<CCFiniteTimeAction*> collect(CCFiniteTimeAction* first, va_list args)
{
    std::vector<CCFiniteTimeAction*> actions;
    if (!first) return actions;
    actions.push_back(first);
    while (CCFiniteTimeAction* next = va_arg(args, CCFiniteTimeAction*)) actions.push_back(next);
    return actions;
}

std::vector<CCFiniteTimeAction*> collect(CCArray* array)
{
    std::vector<CCFiniteTimeAction*> actions;
    if (!array) return actions;
    for (CCObject* object : array->data()) {
        // Objects that are not finite-time actions are dropped without notice.
        if (CCFiniteTimeAction* action = dynamic_cast<CCFiniteTimeAction*>(object)) actions.push_back(action);
    }
    return actions;
}

// Nests the pairs left to right; a single action is paired with an empty delay.
template <typename Pair>
Pair* chainOf(const std::vector<CCFiniteTimeAction*>& actions)
{
    if (actions.empty()) return nullptr;
    // A lone action is paired with a zero delay, so the result is still of the pair type.
    if (actions.size() == 1) return Pair::createWithTwoActions(actions[0], CCDelayTime::create(0));
    CCFiniteTimeAction* chain = actions[0];
    // Worked example: A, B, C becomes pair(pair(A, B), C).
    for (size_t i = 1; i < actions.size(); ++i) chain = Pair::createWithTwoActions(chain, actions[i]);
    // With two or more actions the last step built a Pair, so the cast matches the object.
    return static_cast<Pair*>(chain);
}

// Returns null when the target does not implement the color protocol; fades and tints then do
// nothing.
CCRGBAProtocol* rgbaOf(CCNode* target) { return dynamic_cast<CCRGBAProtocol*>(target); }
}  // namespace

// --- CCActionInterval ---

bool CCActionInterval::initWithDuration(float duration)
{
    // Negative durations become 0.
    m_fDuration = duration > 0 ? duration : 0.0f;
    m_elapsed = 0;
    // m_bFirstTick makes the first step start at 0 whatever its dt.
    m_bFirstTick = true;
    return true;
}

// A zero-duration action is done as soon as it starts.
bool CCActionInterval::isDone() const { return m_elapsed >= m_fDuration; }

void CCActionInterval::step(float dt)
{
    // The first step ignores its dt so the start values show first; time counts from the second
    // step.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        // Worked example: duration 2 and elapsed 0.5 give update(0.25). With duration 0 no
        // division happens and the fraction is 1 at once.
        m_elapsed += dt;
    }
    // Exactly 1 once the duration is reached, so end values are never missed by a rounding.
    update(m_elapsed < m_fDuration ? std::max(m_elapsed / m_fDuration, 0.0f) : 1.0f);
}

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    // Resetting here too lets an action be started again after it has finished.
    m_elapsed = 0;
    m_bFirstTick = true;
}

// --- CCSequence ---

CCSequence::~CCSequence()
{
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCSequence* CCSequence::create(CCFiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    std::vector<CCFiniteTimeAction*> actions = collect(action1, args);
    va_end(args);
    // A single action is wrapped with a zero delay, and no actions gives null.
    return chainOf<CCSequence>(actions);
}

CCSequence* CCSequence::create(CCArray* actions) { return chainOf<CCSequence>(collect(actions)); }

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    // A null half gives null rather than a sequence.
    if (!one || !two) return nullptr;
    CCSequence* sequence = new CCSequence();
    sequence->initWithTwoActions(one, two);
    return autoreleased(sequence);
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    // The duration is the sum of both halves, so 1s then 2s runs for 3s.
    initWithDuration(one->getDuration() + two->getDuration());
    one->retain();
    two->retain();
    m_pActions[0] = one;
    m_pActions[1] = two;
    return true;
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // m_split is the first action's share of the whole: 1s of 3s gives about 0.333. A zero-length
    // sequence uses 0.
    m_split = m_fDuration > 0 ? m_pActions[0]->getDuration() / m_fDuration : 0.0f;
    // -1 means no part has started yet.
    m_last = -1;
}

void CCSequence::stop()
{
    // Only the part that is running gets stopped; -1 means none was started.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t)
{
    int found;
    float localTime;
    // Worked example: split 0.25 and t 0.5 pick the second part, with local time (0.5 - 0.25) /
    // 0.75 = 1/3.
    if (t < m_split) {
        found = 0;
        localTime = m_split != 0 ? t / m_split : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second part takes no time, so it gets 1 directly.
        localTime = m_split == 1 ? 1.0f : (t - m_split) / (1 - m_split);
    }
    // Keep the target for the whole step: a call-func in here may remove it from its action manager.
    CCNode* target = m_pTarget;
    if (found == 1) {
        if (m_last == -1) {
            // The first action took no time (or was skipped by a large step): run it whole.
            m_pActions[0]->startWithTarget(target);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Running backwards (reversed time).
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }
    // A part that is already done is not updated again when the same part is chosen once more.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // Entering a part starts it with the target kept above.
    if (found != m_last) m_pActions[found]->startWithTarget(target);
    m_pActions[found]->update(localTime);
    m_last = found;
}

CCActionInterval* CCSequence::reverse()
{
    // The reversed halves swap places, giving reverse(B) then reverse(A); the result is null if
    // either part has no reverse.
    CCFiniteTimeAction* two = m_pActions[1]->reverse();
    CCFiniteTimeAction* one = m_pActions[0]->reverse();
    return (one && two) ? createWithTwoActions(two, one) : nullptr;
}

// --- CCRepeat ---

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times)
{
    if (!action) return nullptr;
    CCRepeat* repeat = new CCRepeat();
    repeat->initWithAction(action, times);
    return autoreleased(repeat);
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times)
{
    // The duration is the inner duration times the count, so 0.5s three times is 1.5s.
    initWithDuration(action->getDuration() * (float)times);
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    m_uTimes = times;
    return true;
}

void CCRepeat::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_uTotal = 0;
    // A zero count never starts the inner action.
    if (m_uTimes > 0) m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop()
{
    // The inner action is running only while some repetitions remain.
    if (m_uTotal < m_uTimes) m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float t)
{
    // Once all repetitions are done, further updates do nothing.
    if (m_uTotal >= m_uTimes) return;
    // Worked example: times 3 and t 0.5 give progress 1.5 and completed 1. The first run is
    // finished and restarted, then the inner action gets 0.5.
    const float progress = t * (float)m_uTimes;
    // At t 1 every run counts as completed, so rounding in t * times cannot drop the last one.
    const unsigned int completed = t >= 1.0f ? m_uTimes : std::min(m_uTimes, (unsigned int)progress);
    CCNode* target = m_pTarget;
    while (m_uTotal < completed) {
        m_pInnerAction->update(1.0f);
        m_pInnerAction->stop();
        ++m_uTotal;
        // The inner action is restarted only if another run follows, so the last run stays
        // stopped.
        if (m_uTotal < m_uTimes) m_pInnerAction->startWithTarget(target);
    }
    // An instant action has no in-between state; updating it again would run it again.
    if (m_uTotal < m_uTimes && !dynamic_cast<CCActionInstant*>(m_pInnerAction))
        m_pInnerAction->update(progress - (float)m_uTotal);
}

// Done needs both every run completed and the full duration elapsed.
bool CCRepeat::isDone() const { return m_uTotal >= m_uTimes && CCActionInterval::isDone(); }

CCActionInterval* CCRepeat::reverse()
{
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    // Keeps the same count around the reversed inner action; null when the inner action has no
    // reverse.
    return inner ? create(inner, m_uTimes) : nullptr;
}

// --- CCRepeatForever ---

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    if (!action) return nullptr;
    CCRepeatForever* repeat = new CCRepeatForever();
    repeat->initWithAction(action);
    return autoreleased(repeat);
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    // No duration is set here; step drives the inner action directly, without the base timing.
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    return true;
}

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::step(float dt)
{
    // The inner action keeps its own elapsed time and is restarted once it is done.
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // This is the time past the inner end: duration 1 and elapsed 1.2 give 0.2, which is
        // carried into the next run.
        const float extra = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The first step after a start ignores its dt, so step(0) uses up that step and
        // step(extra) then advances by the carried time.
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(extra);
    }
}

CCActionInterval* CCRepeatForever::reverse()
{
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? create(inner) : nullptr;
}

// --- CCSpawn ---

CCSpawn::~CCSpawn()
{
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    std::vector<CCFiniteTimeAction*> actions = collect(action1, args);
    va_end(args);
    return chainOf<CCSpawn>(actions);
}

CCSpawn* CCSpawn::create(CCArray* actions) { return chainOf<CCSpawn>(collect(actions)); }

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    if (!one || !two) return nullptr;
    CCSpawn* spawn = new CCSpawn();
    spawn->initWithTwoActions(one, two);
    return autoreleased(spawn);
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    const float d1 = one->getDuration(), d2 = two->getDuration();
    // The spawn lasts as long as the longer action.
    initWithDuration(std::max(d1, d2));
    // The shorter one waits out the difference, so both end together.
    if (d1 > d2) two = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    else if (d2 > d1) one = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    // Worked example: with 1s and 3s, the 1s action becomes a sequence with a 2s delay, so both
    // halves run 3s. When padded, the retained half is the wrapping sequence.
    one->retain();
    two->retain();
    m_pOne = one;
    m_pTwo = two;
    return true;
}

void CCSpawn::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Both halves start on the same target and later get the same t, since their durations are
    // equal.
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t)
{
    m_pOne->update(t);
    m_pTwo->update(t);
}

CCActionInterval* CCSpawn::reverse()
{
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    // Null if either half has no reverse.
    return (one && two) ? createWithTwoActions(one, two) : nullptr;
}

// --- CCDelayTime ---

CCDelayTime* CCDelayTime::create(float duration)
{
    CCDelayTime* delay = new CCDelayTime();
    delay->initWithDuration(duration);
    return autoreleased(delay);
}

// --- moves ---

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta)
{
    CCMoveBy* move = new CCMoveBy();
    move->initWithDuration(duration, delta);
    return autoreleased(move);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta)
{
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = delta;
    return true;
}

void CCMoveBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The start is read when the action starts, not when it is created, so the move is relative to
    // wherever the node is at that moment.
    m_startPosition = target->getPosition();
}

void CCMoveBy::update(float t)
{
    // Worked example: start (10, 0), delta (100, 0) and t 0.5 set (60, 0).
    if (m_pTarget) m_pTarget->setPosition(m_startPosition + m_positionDelta * t);
}

// Same duration, opposite delta.
CCActionInterval* CCMoveBy::reverse() { return create(m_fDuration, -m_positionDelta); }

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    CCMoveTo* move = new CCMoveTo();
    move->initWithDuration(duration, position);
    return autoreleased(move);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position)
{
    // Only the end point is known now; the delta is worked out at start.
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

void CCMoveTo::startWithTarget(CCNode* target)
{
    CCMoveBy::startWithTarget(target);
    // Reuses CCMoveBy's update, with a delta from the start point read here to the end point.
    m_positionDelta = m_endPosition - m_startPosition;
}

// --- scales ---

CCScaleTo* CCScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY)
{
    CCScaleTo* scale = new CCScaleTo();
    scale->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(scale);
}

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = scaleX;
    m_fEndScaleY = scaleY;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // The deltas come from the start scales read just above.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t)
{
    if (!m_pTarget) return;
    // The end value is set exactly, not reached through rounding.
    m_pTarget->setScaleX(t >= 1.0f ? m_fStartScaleX + m_fDeltaX : m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(t >= 1.0f ? m_fStartScaleY + m_fDeltaY : m_fStartScaleY + m_fDeltaY * t);
}

CCScaleBy* CCScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleBy* CCScaleBy::create(float duration, float scaleX, float scaleY)
{
    CCScaleBy* scale = new CCScaleBy();
    scale->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(scale);
}

void CCScaleBy::startWithTarget(CCNode* target)
{
    CCScaleTo::startWithTarget(target);
    // For CCScaleBy the end values are factors: start 2 with factor 1.5 gives delta 1, ending at
    // 3.
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

CCActionInterval* CCScaleBy::reverse()
{
    // A zero factor has no inverse, so there is no reverse.
    if (m_fEndScaleX == 0 || m_fEndScaleY == 0) return nullptr;
    return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY);
}

// --- rotations ---

CCRotateTo* CCRotateTo::create(float duration, float angle)
{
    CCRotateTo* rotate = new CCRotateTo();
    rotate->initWithDuration(duration, angle);
    return autoreleased(rotate);
}

bool CCRotateTo::initWithDuration(float duration, float angle)
{
    CCActionInterval::initWithDuration(duration);
    m_fDstAngle = angle;
    return true;
}

void CCRotateTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The start angle is taken modulo 360, and fmod keeps the sign, so -450 becomes -90.
    m_fStartAngle = std::fmod(target->getRotation(), 360.0f);
    m_fDiffAngle = m_fDstAngle - m_fStartAngle;
    // Turns the short way: from 350 to 10 the difference is -340, corrected to 20.
    if (m_fDiffAngle > 180) m_fDiffAngle -= 360;
    if (m_fDiffAngle < -180) m_fDiffAngle += 360;
}

void CCRotateTo::update(float t)
{
    if (m_pTarget) m_pTarget->setRotation(m_fStartAngle + m_fDiffAngle * t);
}

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle)
{
    CCRotateBy* rotate = new CCRotateBy();
    rotate->initWithDuration(duration, deltaAngle);
    return autoreleased(rotate);
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle)
{
    CCActionInterval::initWithDuration(duration);
    m_fAngle = deltaAngle;
    return true;
}

void CCRotateBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // CCRotateBy starts from the full rotation, with no modulo.
    m_fStartAngle = target->getRotation();
}

void CCRotateBy::update(float t)
{
    if (m_pTarget) m_pTarget->setRotation(m_fStartAngle + m_fAngle * t);
}

CCActionInterval* CCRotateBy::reverse() { return create(m_fDuration, -m_fAngle); }

// --- jumps ---

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    CCJumpBy* jump = new CCJumpBy();
    jump->initWithDuration(duration, delta, height, jumps);
    return autoreleased(jump);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

void CCJumpBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void CCJumpBy::update(float t)
{
    if (!m_pTarget) return;
    // The fraction runs from 0 to 1 once per jump. 4*f*(1-f) peaks at 1 when f is 0.5, so each
    // jump rises by height above the straight path.
    const float fraction = std::fmod(t * (float)m_nJumps, 1.0f);
    const float y = m_height * 4 * fraction * (1 - fraction) + m_delta.y * t;
    m_pTarget->setPosition(m_startPosition + CCPoint(m_delta.x * t, y));
}

CCActionInterval* CCJumpBy::reverse() { return create(m_fDuration, -m_delta, m_height, m_nJumps); }

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    CCJumpTo* jump = new CCJumpTo();
    jump->initWithDuration(duration, position, height, jumps);
    // initWithDuration stores the position as m_delta for now, and startWithTarget replaces it
    // with end minus start.
    jump->m_endPosition = position;
    return autoreleased(jump);
}

void CCJumpTo::startWithTarget(CCNode* target)
{
    CCJumpBy::startWithTarget(target);
    m_delta = m_endPosition - m_startPosition;
}

// --- blink ---

CCBlink* CCBlink::create(float duration, unsigned int blinks)
{
    CCBlink* blink = new CCBlink();
    blink->initWithDuration(duration, blinks);
    return autoreleased(blink);
}

bool CCBlink::initWithDuration(float duration, unsigned int blinks)
{
    CCActionInterval::initWithDuration(duration);
    m_nTimes = blinks;
    return true;
}

void CCBlink::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The visibility at start is restored when the action stops.
    m_bOriginalState = target->isVisible();
}

void CCBlink::stop()
{
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

void CCBlink::update(float t)
{
    // Nothing changes once the action is done, so the final visibility comes from stop.
    if (!m_pTarget || isDone() || m_nTimes == 0) return;
    const float slice = 1.0f / (float)m_nTimes;
    // Worked example: with 2 blinks the slice is 0.5, so the node is hidden in the first half of
    // each slice and visible in the second.
    m_pTarget->setVisible(std::fmod(t, slice) > slice / 2);
}

// --- fades and tints ---

CCFadeIn* CCFadeIn::create(float duration)
{
    CCFadeIn* fade = new CCFadeIn();
    fade->initWithDuration(duration);
    return autoreleased(fade);
}

void CCFadeIn::update(float t)
{
    // The cast truncates toward zero, so t 0.5 gives 127.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity((GLubyte)(255 * t));
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCFadeOut* CCFadeOut::create(float duration)
{
    CCFadeOut* fade = new CCFadeOut();
    fade->initWithDuration(duration);
    return autoreleased(fade);
}

void CCFadeOut::update(float t)
{
    // Fades from 255 to 0 whatever the opacity was at start.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity((GLubyte)(255 * (1 - t)));
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    CCFadeTo* fade = new CCFadeTo();
    fade->initWithDuration(duration, opacity);
    return autoreleased(fade);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Targets without the color protocol record nothing here, and update then returns early.
    if (CCRGBAProtocol* rgba = rgbaOf(target)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float t)
{
    CCRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    // Worked example: from 200 to 100 at t 0.5 gives 150.
    const float opacity = (float)m_fromOpacity + ((float)m_toOpacity - (float)m_fromOpacity) * t;
    // The end opacity is set exactly at t 1.
    rgba->setOpacity(t >= 1.0f ? m_toOpacity : (GLubyte)opacity);
}

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    CCTintTo* tint = new CCTintTo();
    tint->initWithDuration(duration, red, green, blue);
    return autoreleased(tint);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

void CCTintTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = rgbaOf(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float t)
{
    CCRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    // Each channel moves on its own, and the cast truncates toward zero.
    auto mix = [t](GLubyte from, GLubyte to) { return (GLubyte)((float)from + ((float)to - (float)from) * t); };
    rgba->setColor(t >= 1.0f ? m_to : ccc3(mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)));
}

CCTintBy* CCTintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue)
{
    CCTintBy* tint = new CCTintBy();
    tint->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return autoreleased(tint);
}

bool CCTintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue)
{
    CCActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

void CCTintBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = rgbaOf(target)) {
        const ccColor3B color = rgba->getColor();
        m_fromR = color.r;
        m_fromG = color.g;
        m_fromB = color.b;
    }
}

void CCTintBy::update(float t)
{
    CCRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    auto channel = [t](GLshort from, GLshort delta) {
        // Clamped to 0..255 before the cast: from 200 with delta +100 at t 1 gives 255, not a
        // wrapped value.
        return (GLubyte)std::clamp((float)from + (float)delta * t, 0.0f, 255.0f);
    };
    rgba->setColor(ccc3(channel(m_fromR, m_deltaR), channel(m_fromG, m_deltaG), channel(m_fromB, m_deltaB)));
}

CCActionInterval* CCTintBy::reverse()
{
    // Same duration, negated deltas.
    return create(m_fDuration, (GLshort)-m_deltaR, (GLshort)-m_deltaG, (GLshort)-m_deltaB);
}

// --- reverse time ---

CCReverseTime::~CCReverseTime() { CC_SAFE_RELEASE(m_pOther); }

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* action)
{
    if (!action) return nullptr;
    CCReverseTime* reverse = new CCReverseTime();
    reverse->initWithAction(action);
    return autoreleased(reverse);
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action)
{
    // Takes the same duration as the wrapped action.
    CCActionInterval::initWithDuration(action->getDuration());
    action->retain();
    CC_SAFE_RELEASE(m_pOther);
    m_pOther = action;
    return true;
}

void CCReverseTime::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pOther->startWithTarget(target);
}

void CCReverseTime::stop()
{
    m_pOther->stop();
    CCActionInterval::stop();
}

// Time is inverted, so t 0 shows the other action's end and t 1 its start.
void CCReverseTime::update(float t) { m_pOther->update(1 - t); }

// A reverse-time action offers no reverse of its own.
CCActionInterval* CCReverseTime::reverse() { return nullptr; }

}  // namespace cocos2d
