#pragma once
// Steps every running action once per frame, before any node update. Targets and actions are retained while
// registered. A finished action is stopped and removed in the step in which it completes. Adding or removing
// actions from inside a step (a call-func that removes its own node included) is safe.

#include <unordered_map>
#include <vector>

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
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    void update(float dt) override;

private:
    struct Element {
        CCObject* target;
        std::vector<CCAction*> actions;
        // Index of the action being stepped; removals before it shift it back.
        size_t actionIndex;
        bool paused;
    };

    Element* findElement(const CCObject* target) const;
    void removeActionAt(Element* element, size_t index);
    void deleteElementIfEmpty(Element* element);

    std::vector<Element*> m_elements;
    std::unordered_map<const CCObject*, Element*> m_index;
    Element* m_pCurrentTarget;
    bool m_bUpdating;
};

}  // namespace cocos2d
