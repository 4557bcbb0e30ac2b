/*
 * Base action defaults: starting sets both targets, stopping clears only the current one, and step
 * and update do nothing.
 */
#include "framework/actions/CCAction.h"

namespace cocos2d {

CCAction::CCAction() : m_pOriginalTarget(nullptr), m_pTarget(nullptr), m_nTag(kCCActionTagInvalid) {}

void CCAction::startWithTarget(CCNode* target)
{
    m_pOriginalTarget = target;
    m_pTarget = target;
}

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float dt) { CC_UNUSED_PARAM(dt); }

void CCAction::update(float time) { CC_UNUSED_PARAM(time); }

}  // namespace cocos2d
