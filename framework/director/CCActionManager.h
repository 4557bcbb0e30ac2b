#pragma once
// Steps every running action once per frame, before any node update. Targets and actions are retained while
// registered. A finished action is stopped and removed in the step in which it completes. Adding or removing
// actions from inside a step (a call-func that removes its own node included) is safe.

#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* target);
    void removeAction(CCAction* action);
    void removeActionByTag(unsigned int tag, CCObject* target);
    CCAction* getActionByTag(unsigned int tag, CCObject* target) const;
    unsigned int numberOfRunningActionsInTarget(CCObject* target) const;
    // True when the next step would advance some action: one is registered on a target that is not paused.
    bool hasActionsToStep() const;
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    void update(float dt) override;

private:
    struct Element {
        CCObject* target;
        // Most targets run one or two actions: keep those inside the element, next to its other fields.
        boost::container::small_vector<CCAction*, 2> actions;
        // Index of the action being stepped; removals before it shift it back.
        size_t actionIndex;
        bool paused;
    };

    Element* findElement(const CCObject* target) const;
    void removeActionAt(Element* element, size_t index);
    void deleteElementIfEmpty(Element* element);
    void releaseRemovedAction(CCAction* action);

    std::vector<Element*> m_elements;
    std::unordered_map<const CCObject*, Element*> m_index;
    Element* m_pCurrentTarget;
    // The action being stepped. When it is removed during its own step the manager keeps the reference it
    // held (the action is "salvaged") and drops it once the step has returned.
    CCAction* m_pCurrentAction;
    bool m_bCurrentActionSalvaged;
    bool m_bUpdating;
    // An element emptied during the pass waits for the compaction after it.
    bool m_bHasEmptyElements;
};

}  // namespace cocos2d
