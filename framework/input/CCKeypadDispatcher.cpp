/*
 * Keeps keypad delegates in one vector sorted by descending getMenuPriority(), retaining each one
 * that is a CCObject, and walks it to deliver a key until some delegate consumes it. While a
 * dispatch runs (m_bLocked), addDelegate and removeDelegate only queue. The outermost dispatch
 * applies queued removals, then additions, once its walk ends. The force forms change the vector
 * at once.
 */
#include "framework/input/CCKeypadDispatcher.h"

#include <algorithm>

#include "framework/input/CCKeypadDelegate.h"

namespace cocos2d {

CCKeypadDispatcher::CCKeypadDispatcher() : m_bLocked(false) {}

CCKeypadDispatcher::~CCKeypadDispatcher() { removeAllDelegates(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return;
    // During a dispatch the priority is not read yet; it is read when the queued addition is
    // applied.
    if (m_bLocked) m_toAdd.push_back(delegate);
    else forceAddDelegate(delegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A registration queued in this same dispatch is cancelled rather than applied after the removal.
    auto pending = std::find(m_toAdd.begin(), m_toAdd.end(), delegate);
    if (pending != m_toAdd.end()) {
        m_toAdd.erase(pending);
        return;
    }
    // If the same delegate is added again later in this dispatch, the removal runs first and the
    // addition then registers it afresh.
    m_toRemove.push_back(delegate);
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return;
    // A delegate already present keeps its place and its old priority.
    for (const Handler& handler : m_handlers) {
        if (handler.delegate == delegate) return;
    }
    const int priority = delegate->getMenuPriority();
    size_t i = 0;
    while (i < m_handlers.size() && priority < m_handlers[i].delegate->getMenuPriority()) ++i;
    // A delegate that is not a CCObject is stored with a null retained pointer and holds no
    // reference.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CC_SAFE_RETAIN(object);
    m_handlers.insert(m_handlers.begin() + (long)i, Handler{delegate, object});
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* delegate)
{
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [delegate](const Handler& h) { return h.delegate == delegate; });
    if (it == m_handlers.end()) return;
    CCObject* object = it->retained;
    m_handlers.erase(it);
    // Released only after the erase, so a delegate destroyed by this release is already out of the
    // list.
    CC_SAFE_RELEASE(object);
}

void CCKeypadDispatcher::removeAllDelegates()
{
    std::vector<Handler> old;
    // Emptied before releasing, so code run by the releases sees no handlers.
    old.swap(m_handlers);
    for (Handler& handler : old) CC_SAFE_RELEASE(handler.retained);
    m_toAdd.clear();
    m_toRemove.clear();
}

bool CCKeypadDispatcher::dispatchKeypadMSG(unsigned int kind)
{
    // A nested dispatch (a handler sending another key) must not apply the queue under the outer walk.
    const bool outermost = !m_bLocked;
    m_bLocked = true;
    // Keeps the dispatcher alive if a delegate releases it during the walk.
    retain();
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        CCKeypadDelegate* delegate = m_handlers[i].delegate;
        bool consumed = false;
        switch (kind) {
        case kTypeBackClicked:
            consumed = delegate->keyBackClicked();
            break;
        case kTypeMenuClicked:
            consumed = delegate->keyMenuClicked();
            break;
        case kTypeVolumeUpClicked:
            consumed = delegate->keyVolumeUpClicked();
            break;
        case kTypeVolumeDownClicked:
            consumed = delegate->keyVolumeDownClicked();
            break;
        default:
            break;
        }
        if (consumed) break;
    }
    // Only the outermost call unlocks; the queues are swapped out before any delegate code runs
    // again.
    if (outermost) {
        m_bLocked = false;
        std::vector<CCKeypadDelegate*> toRemove;
        toRemove.swap(m_toRemove);
        for (CCKeypadDelegate* delegate : toRemove) forceRemoveDelegate(delegate);
        std::vector<CCKeypadDelegate*> toAdd;
        toAdd.swap(m_toAdd);
        for (CCKeypadDelegate* delegate : toAdd) forceAddDelegate(delegate);
    }
    release();
    return true;
}

}  // namespace cocos2d
