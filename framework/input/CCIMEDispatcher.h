#pragma once
// Hands typed text and backspaces to the attached IME delegate.

#include <vector>

namespace cocos2d {

class CCIMEDelegate;

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    CCIMEDispatcher(const CCIMEDispatcher&) = delete;
    CCIMEDispatcher& operator=(const CCIMEDispatcher&) = delete;

    // Both sent to the attached delegate only; nothing happens when none is attached.
    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();
    const char* getContentText();

    bool hasAttachedDelegate() const { return m_pAttached != nullptr; }

protected:
    friend class CCIMEDelegate;

    void addDelegate(CCIMEDelegate* delegate);
    void removeDelegate(CCIMEDelegate* delegate);
    // Detaches the current delegate first; fails when either side refuses.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

private:
    CCIMEDispatcher() : m_pAttached(nullptr) {}

    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_pAttached;
};

}  // namespace cocos2d
