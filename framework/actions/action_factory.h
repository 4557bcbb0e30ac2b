#pragma once
// Pieces shared by the actions' create() functions.

namespace cocos2d::action_factory {

// Hands a fresh action to the current pool and returns it: the tail of every create().
template <typename T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

}  // namespace cocos2d::action_factory
