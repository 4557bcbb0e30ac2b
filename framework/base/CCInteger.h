/*
 * A reference-counted int whose value can be changed in place; create returns it autoreleased,
 * which allKeys uses for integer keys.
 */
#pragma once

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    static CCInteger* create(int v)
    {
        CCInteger* result = new CCInteger(v);
        result->autorelease();
        return result;
    }
    int getValue() const { return m_nValue; }
    void setValue(int v) { m_nValue = v; }

private:
    int m_nValue;
};

}  // namespace cocos2d
