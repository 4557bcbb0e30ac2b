/*
 * An immutable reference-counted boolean, so it can sit in retaining containers such as CCArray;
 * create returns it autoreleased.
 */
#pragma once

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    static CCBool* create(bool v)
    {
        CCBool* result = new CCBool(v);
        result->autorelease();
        return result;
    }
    bool getValue() const { return m_bValue; }

private:
    bool m_bValue;
};

}  // namespace cocos2d
