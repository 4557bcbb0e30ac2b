/*
 * Keeps one Element per target: a vector that update walks in order, plus a hash map for lookup by
 * target. addAction retains the target once, with its first action, and retains each action before
 * starting it. update steps the actions of each unpaused target and removes those that finish.
 * Removals made while stepping are reconciled through the element's actionIndex, the salvaged flag
 * on the action being stepped, and deferred deletion of emptied elements.
 */
#include "framework/director/CCActionManager.h"

#include <algorithm>

#include "framework/actions/CCAction.h"
#include "framework/director/target_entry_sweep.h"
#include "framework/nodes/CCNode.h"

namespace cocos2d {

CCActionManager::CCActionManager()
    : m_pCurrentTarget(nullptr), m_pCurrentAction(nullptr), m_bCurrentActionSalvaged(false), m_bUpdating(false), m_bHasEmptyElements(false)
{
}

CCActionManager::~CCActionManager() { removeAllActions(); }

CCActionManager::Element* CCActionManager::findElement(const CCObject* target) const
{
    auto found = m_index.find(target);
    return found == m_index.end() ? nullptr : found->second;
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    if (!action || !target) return;
    Element* element = findElement(target);
    // This is the target's first action, so the new element takes the one reference on the target
    // that is dropped when the element is deleted.
    if (!element) {
        target->retain();
        element = new Element{target, {}, 0, paused};
        m_elements.push_back(element);
        m_index.emplace(target, element);
    }
    // A duplicate add is reported and ignored, so a target never holds the same action twice.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        CCAssert(false, "the action is already running on this target");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// Adjusts actionIndex so update's ++ lands on the action after the removed one. While stepping
// index 2, removing index 0 or 2 leaves actionIndex at 1. Removing index 0 while at 0 wraps it to
// the largest size_t, and the ++ brings it back to 0.
void CCActionManager::removeActionAt(Element* element, size_t index)
{
    CCAction* action = element->actions[index];
    element->actions.erase(element->actions.begin() + (long)index);
    // Keep the stepping loop on the same action after the removal shifted the rest.
    if ((long)index <= (long)element->actionIndex) --element->actionIndex;
    releaseRemovedAction(action);
    deleteElementIfEmpty(element);
}

void CCActionManager::releaseRemovedAction(CCAction* action)
{
    // The action being stepped is not released here. Its reference stays until update sees the
    // salvaged flag after step returns, so the action outlives its own step.
    if (action == m_pCurrentAction && !m_bCurrentActionSalvaged) {
        m_bCurrentActionSalvaged = true;
        return;
    }
    action->release();
}

void CCActionManager::deleteElementIfEmpty(Element* element)
{
    if (!element->actions.empty()) return;
    // While stepping, empty elements stay until the pass ends so the loop's indexes stay valid.
    if (m_bUpdating) {
        m_bHasEmptyElements = true;
        return;
    }
    // The target is released last, once nothing in the manager refers to it.
    m_index.erase(element->target);
    m_elements.erase(std::find(m_elements.begin(), m_elements.end(), element));
    CCObject* target = element->target;
    delete element;
    target->release();
}

void CCActionManager::removeAllActions()
{
    // Targets are copied because each removal edits m_elements. They are retained so every target
    // stays alive until the final loop, whatever the removals release.
    std::vector<CCObject*> targets;
    for (Element* element : m_elements) targets.push_back(element->target);
    for (CCObject* target : targets) target->retain();
    for (CCObject* target : targets) removeAllActionsFromTarget(target);
    for (CCObject* target : targets) target->release();
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target)
{
    Element* element = findElement(target);
    if (!element) return;
    // Actions are moved out and the list is cleared before any release. Setting actionIndex to the
    // largest size_t makes update's ++ wrap it to 0, and the bound check then ends the loop on the
    // emptied list.
    std::vector<CCAction*> old(element->actions.begin(), element->actions.end());
    element->actions.clear();
    element->actionIndex = (size_t)-1;
    // The target survives until the element goes, which is after these releases.
    for (CCAction* action : old) releaseRemovedAction(action);
    deleteElementIfEmpty(element);
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) return;
    Element* element = findElement(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeActionAt(element, (size_t)(it - element->actions.begin()));
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* target)
{
    Element* element = findElement(target);
    if (!element) return;
    // Only the first action with the tag is removed. Tags are compared as unsigned, so
    // kCCActionTagInvalid (-1) matches UINT_MAX.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if ((unsigned int)element->actions[i]->getTag() == tag) {
            removeActionAt(element, i);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* target) const
{
    Element* element = findElement(target);
    if (!element) return nullptr;
    for (CCAction* action : element->actions) {
        if ((unsigned int)action->getTag() == tag) return action;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target) const
{
    Element* element = findElement(target);
    return element ? (unsigned int)element->actions.size() : 0;
}

bool CCActionManager::hasActionsToStep() const
{
    return std::any_of(m_elements.begin(), m_elements.end(),
                       [](const Element* element) { return !element->paused && !element->actions.empty(); });
}

void CCActionManager::pauseTarget(CCObject* target)
{
    if (Element* element = findElement(target)) element->paused = true;
}

void CCActionManager::resumeTarget(CCObject* target)
{
    if (Element* element = findElement(target)) element->paused = false;
}

void CCActionManager::update(float dt)
{
    m_bUpdating = true;
    // Re-reads the size: targets that get their first action during this pass are stepped in it too.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        Element* element = m_elements[i];
        if (element->paused) continue;
        m_pCurrentTarget = element;
        // The index lives on the element so removeActionAt, called from inside a step, can move
        // it.
        for (element->actionIndex = 0; (long)element->actionIndex < (long)element->actions.size();
             ++element->actionIndex) {
            CCAction* action = element->actions[element->actionIndex];
            m_pCurrentAction = action;
            m_bCurrentActionSalvaged = false;
            action->step(dt);
            if (m_bCurrentActionSalvaged) {
                // Removed during its own step (a call-func stopping all actions): drop the kept reference.
                m_pCurrentAction = nullptr;
                action->release();
                continue;
            }
            // Not salvaged, so still at actionIndex: removals of others adjusted the index.
            if (action->isDone()) {
                action->stop();
                // Cleared before the removal so releaseRemovedAction releases the action at once
                // instead of salvaging it.
                m_pCurrentAction = nullptr;
                // stop can change this element's list, so the action is removed only if it still
                // sits at actionIndex.
                if (element->actionIndex < element->actions.size() &&
                    element->actions[element->actionIndex] == action) {
                    removeActionAt(element, element->actionIndex);
                }
            }
        }
    }
    m_pCurrentAction = nullptr;
    m_pCurrentTarget = nullptr;
    m_bUpdating = false;
    // Compaction runs only after a pass that emptied an element. The predicate picks elements with
    // no actions, and the targets handed back in toRelease are released only after the sweep
    // returns.
    if (!m_bHasEmptyElements) return;
    m_bHasEmptyElements = false;

    std::vector<CCObject*> toRelease;
    sweepTargetEntries(m_elements, m_index, toRelease, [](const Element* element) { return element->actions.empty(); });
    for (CCObject* target : toRelease) target->release();
}

}  // namespace cocos2d
