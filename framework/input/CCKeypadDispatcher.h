#pragma once
// Delivers keypad messages (back, menu, volume up, volume down) to delegates in descending getMenuPriority()
// order, the newest registration first among equals, stopping at the first delegate that consumes the key.
// Registrations made while a message is dispatched are queued: removals are applied first, then additions.

#include <vector>

#include "framework/base/CCObject.h"
#include "framework/base/ccConstants.h"

namespace cocos2d {

class CCKeypadDelegate;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    void addDelegate(CCKeypadDelegate* delegate);
    void removeDelegate(CCKeypadDelegate* delegate);
    // Immediate forms; the priority is read now.
    void forceAddDelegate(CCKeypadDelegate* delegate);
    void forceRemoveDelegate(CCKeypadDelegate* delegate);
    void removeAllDelegates();

    // Kinds 1 to 4 (ccKeypadMSGType); any other kind reaches nobody. Always returns true.
    bool dispatchKeypadMSG(unsigned int kind);

    unsigned int delegateCount() const { return (unsigned int)m_handlers.size(); }
    CCKeypadDelegate* delegateAt(unsigned int index) const
    {
        return index < m_handlers.size() ? m_handlers[index].delegate : nullptr;
    }

private:
    struct Handler {
        CCKeypadDelegate* delegate;
        CCObject* retained;
    };

    std::vector<Handler> m_handlers;
    std::vector<CCKeypadDelegate*> m_toAdd;
    std::vector<CCKeypadDelegate*> m_toRemove;
    bool m_bLocked;
};

}  // namespace cocos2d
