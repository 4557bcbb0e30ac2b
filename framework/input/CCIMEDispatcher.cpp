/*
 * Holds the registered text receivers and the one of them that is attached, and forwards typed
 * text, backspace and content queries to that one only. Delegates add and remove themselves in
 * their constructor and destructor. Attaching and detaching ask both sides' can-hooks before the
 * change and call the did-hooks after it.
 */
#include "framework/input/CCIMEDispatcher.h"

#include <algorithm>

#include "framework/input/CCIMEDelegate.h"

namespace cocos2d {

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    // Never destroyed: delegates with static storage may unregister during exit.
    static CCIMEDispatcher* instance = new CCIMEDispatcher();
    return instance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate)
{
    // Null and already registered delegates are ignored.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate)
{
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it != m_delegates.end()) m_delegates.erase(it);
    // Removal drops the attachment without calling didDetachWithIME.
    if (m_pAttached == delegate) m_pAttached = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate)
{
    if (!delegate || std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) return false;
    // Attaching the attached delegate again succeeds without any hook.
    if (m_pAttached == delegate) return true;
    if (m_pAttached && !m_pAttached->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    CCIMEDelegate* previous = m_pAttached;
    // The new delegate is set before the hooks run, so both did-hooks see the attachment already
    // changed.
    m_pAttached = delegate;
    if (previous) previous->didDetachWithIME();
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate)
{
    if (!delegate || m_pAttached != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    m_pAttached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len)
{
    // Null text and non-positive lengths are dropped.
    if (m_pAttached && text && len > 0) m_pAttached->insertText(text, len);
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_pAttached) m_pAttached->deleteBackward();
}

const char* CCIMEDispatcher::getContentText()
{
    const char* text = m_pAttached ? m_pAttached->getContentText() : nullptr;
    // Callers always get a string: with no attached delegate or no content, an empty one.
    return text ? text : "";
}

}  // namespace cocos2d
