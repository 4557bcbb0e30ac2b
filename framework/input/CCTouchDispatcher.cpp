/*
 * Keeps targeted and standard handlers in two vectors sorted by ascending priority. Each handler
 * owns a CCSet of the touches its delegate claimed, and holds a retain on the delegate when that
 * delegate is a CCObject. touches() offers each touch to the targeted handlers, and the touches
 * nobody swallowed go as one set to every standard delegate. m_nDispatchDepth counts nested
 * dispatches; while it is non-zero, changes are queued. The outermost dispatch applies them:
 * removals, then additions, then a pending remove-all.
 */
#include "framework/input/CCTouchDispatcher.h"

#include <algorithm>

#include "framework/base/CCSet.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDelegate.h"

namespace cocos2d {

CCTouchDispatcher::CCTouchDispatcher() : m_bToQuit(false), m_nDispatchDepth(0), m_bDispatchEvents(true) {}

CCTouchDispatcher::~CCTouchDispatcher()
{
    forceRemoveAllDelegates();
    for (Handler* handler : m_toAdd) destroyHandler(handler);
}

CCTouchDispatcher::Handler* CCTouchDispatcher::makeHandler(CCTouchDelegate* delegate, int priority, bool targeted,
                                                           bool swallows)
{
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CC_SAFE_RETAIN(object);
    return new Handler{delegate, object, priority, targeted, swallows, new CCSet()};
}

// The delegate is released last, so if that release destroys it, its handler is already gone.
void CCTouchDispatcher::destroyHandler(Handler* handler)
{
    handler->claimed->release();
    CCObject* object = handler->retained;
    delete handler;
    CC_SAFE_RELEASE(object);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority)
{
    if (delegate) addHandler(makeHandler(delegate, priority, false, false));
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (delegate) addHandler(makeHandler(delegate, priority, true, swallowsTouches));
}

void CCTouchDispatcher::addHandler(Handler* handler)
{
    if (m_nDispatchDepth > 0) {
        m_toAdd.push_back(handler);
        return;
    }
    forceAddHandler(handler);
}

void CCTouchDispatcher::forceAddHandler(Handler* handler)
{
    // Both lists are searched, so one delegate cannot be both targeted and standard; the rejected
    // handler is destroyed, giving back its retain.
    if (isDelegateRegistered(handler->delegate)) {
        CCAssert(false, "the touch delegate is already registered");
        destroyHandler(handler);
        return;
    }
    std::vector<Handler*>& list = handler->targeted ? m_targeted : m_standard;
    // Before the first handler of equal or higher priority: the newest of equals is asked first.
    auto position = std::find_if(list.begin(), list.end(),
                                 [handler](const Handler* h) { return h->priority >= handler->priority; });
    // With priorities -128, 0, 0, 5 and a new 0, the search stops at index 1, ahead of both
    // existing zeros.
    list.insert(position, handler);
}

bool CCTouchDispatcher::isDelegateRegistered(CCTouchDelegate* delegate) const
{
    auto matches = [delegate](const Handler* h) { return h->delegate == delegate; };
    return std::any_of(m_targeted.begin(), m_targeted.end(), matches) ||
           std::any_of(m_standard.begin(), m_standard.end(), matches);
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    if (!delegate) return;
    // A null delegate is ignored.
    if (m_nDispatchDepth == 0) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A registration queued in this same dispatch is simply dropped.
    auto pending = std::find_if(m_toAdd.begin(), m_toAdd.end(), [delegate](const Handler* h) { return h->delegate == delegate; });
    // The queued handler never reached a list, so it is destroyed at once instead of being queued
    // for removal.
    if (pending != m_toAdd.end()) {
        Handler* handler = *pending;
        m_toAdd.erase(pending);
        destroyHandler(handler);
        return;
    }
    m_toRemove.push_back(delegate);
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate)
{
    // Returns after the first match; forceAddHandler keeps at most one handler per delegate across
    // both lists.
    for (std::vector<Handler*>* list : {&m_targeted, &m_standard}) {
        auto it = std::find_if(list->begin(), list->end(), [delegate](const Handler* h) { return h->delegate == delegate; });
        if (it == list->end()) continue;
        Handler* handler = *it;
        list->erase(it);
        destroyHandler(handler);
        return;
    }
}

void CCTouchDispatcher::removeAllDelegates()
{
    // Applied after the queued additions, so handlers added in the same dispatch are removed too.
    if (m_nDispatchDepth == 0) forceRemoveAllDelegates();
    else m_bToQuit = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    // Both lists are emptied before any handler is destroyed, so code run by the releases sees no
    // handlers.
    std::vector<Handler*> old;
    old.swap(m_targeted);
    old.insert(old.end(), m_standard.begin(), m_standard.end());
    m_standard.clear();
    for (Handler* handler : old) destroyHandler(handler);
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate)
{
    for (std::vector<Handler*>* list : {&m_targeted, &m_standard}) {
        auto it = std::find_if(list->begin(), list->end(), [delegate](const Handler* h) { return h->delegate == delegate; });
        if (it == list->end()) continue;
        (*it)->priority = priority;
        // The stable sort keeps the old order among equals. With A 0, B 0, C 5, setting C to 0
        // puts C after A and B, not first as a fresh registration would.
        std::stable_sort(list->begin(), list->end(),
                         [](const Handler* a, const Handler* b) { return a->priority < b->priority; });
        return;
    }
}

void CCTouchDispatcher::touches(CCSet* touchSet, CCEvent* event, unsigned int index)
{
    // A null set, or dispatch turned off, delivers nothing and leaves the depth untouched.
    if (!touchSet || !m_bDispatchEvents) return;
    ++m_nDispatchDepth;
    // Self-retain keeps the dispatcher alive until the queued changes are applied below.
    retain();

    // The touches of this event, held for the dispatch.
    std::vector<CCTouch*> incoming;
    for (CCSetIterator it = touchSet->begin(); it != touchSet->end(); ++it) {
        if (CCTouch* touch = dynamic_cast<CCTouch*>(*it)) {
            // Each touch is retained so a delegate that drops it elsewhere cannot free it
            // mid-dispatch; objects that are not CCTouch are skipped.
            touch->retain();
            incoming.push_back(touch);
        }
    }
    // Swallowed touches are removed from this copy only; the caller's set is unchanged.
    CCSet* leftOver = touchSet->mutableCopy();

    // The handler lists do not change while dispatching: changes are queued.
    for (CCTouch* touch : incoming) {
        for (size_t i = 0; i < m_targeted.size(); ++i) {
            Handler* handler = m_targeted[i];
            bool claimed = false;
            // On began every handler is asked in turn; a non-swallowing claimer lets the touch go
            // on to later handlers and to the standard delegates.
            if (index == CCTOUCHBEGAN) {
                claimed = handler->delegate->ccTouchBegan(touch, event);
                if (claimed) handler->claimed->addObject(touch);
            } else if (handler->claimed->containsObject(touch)) {
                claimed = true;
                switch (index) {
                case CCTOUCHMOVED:
                    handler->delegate->ccTouchMoved(touch, event);
                    break;
                case CCTOUCHENDED:
                    handler->delegate->ccTouchEnded(touch, event);
                    handler->claimed->removeObject(touch);
                    break;
                case CCTOUCHCANCELLED:
                    handler->delegate->ccTouchCancelled(touch, event);
                    handler->claimed->removeObject(touch);
                    break;
                default:
                    break;
                }
            }
            // A swallowing claimer also hides later phases of its touch from the standard
            // delegates.
            if (claimed && handler->swallows) {
                leftOver->removeObject(touch);
                break;
            }
        }
    }

    // Each standard delegate gets the same set of all remaining touches.
    if (leftOver->count() > 0) {
        for (size_t i = 0; i < m_standard.size(); ++i) {
            CCTouchDelegate* delegate = m_standard[i]->delegate;
            switch (index) {
            case CCTOUCHBEGAN:
                delegate->ccTouchesBegan(leftOver, event);
                break;
            case CCTOUCHMOVED:
                delegate->ccTouchesMoved(leftOver, event);
                break;
            case CCTOUCHENDED:
                delegate->ccTouchesEnded(leftOver, event);
                break;
            case CCTOUCHCANCELLED:
                delegate->ccTouchesCancelled(leftOver, event);
                break;
            default:
                break;
            }
        }
    }

    // A key press arrives as a began touch and never ends: forget it, without telling anyone.
    if (index == CCTOUCHBEGAN) {
        for (CCTouch* touch : incoming) {
            if (!touch->isKeyTouch()) continue;
            for (Handler* handler : m_targeted) handler->claimed->removeObject(touch);
        }
    }

    leftOver->release();
    for (CCTouch* touch : incoming) touch->release();
    // Only the outermost dispatch applies the queues; inner ones just unwind.
    if (--m_nDispatchDepth == 0) applyQueuedChanges();
    release();
}

// Swapped into locals so the member queues are empty while handlers are added and destroyed.
void CCTouchDispatcher::applyQueuedChanges()
{
    std::vector<CCTouchDelegate*> toRemove;
    toRemove.swap(m_toRemove);
    for (CCTouchDelegate* delegate : toRemove) forceRemoveDelegate(delegate);
    std::vector<Handler*> toAdd;
    toAdd.swap(m_toAdd);
    for (Handler* handler : toAdd) forceAddHandler(handler);
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

// Each view entry point forwards to touches() with the constant that selects the phase.
void CCTouchDispatcher::touchesBegan(CCSet* touchSet, CCEvent* event) { touches(touchSet, event, CCTOUCHBEGAN); }

void CCTouchDispatcher::touchesMoved(CCSet* touchSet, CCEvent* event) { touches(touchSet, event, CCTOUCHMOVED); }

void CCTouchDispatcher::touchesEnded(CCSet* touchSet, CCEvent* event) { touches(touchSet, event, CCTOUCHENDED); }

void CCTouchDispatcher::touchesCancelled(CCSet* touchSet, CCEvent* event)
{
    touches(touchSet, event, CCTOUCHCANCELLED);
}

}  // namespace cocos2d
