#pragma once
// An immutable-looking, reference-counted string; also the value type of dictionaries read from files.

#include <string>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* str) : m_sString(str ? str : "") {}
    explicit CCString(const std::string& str) : m_sString(str) {}

    static CCString* create(const std::string& str);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static CCString* createWithData(const unsigned char* data, unsigned long length);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return (unsigned int)m_sString.length(); }
    int compare(const char* other) const;

    int intValue() const;
    unsigned int uintValue() const;
    // Empty gives 0. The first ',' counts as the decimal point, so "0,5" reads 0.5; the rest follows atof in
    // the C locale.
    float floatValue() const;
    double doubleValue() const;
    // "", "0" and "false" are false; anything else is true.
    bool boolValue() const;

    bool isEqual(const CCObject* object) const override;

    std::string m_sString;
};

#define CCStringMake(str) ::cocos2d::CCString::create(str)
#define ccs CCStringMake

}  // namespace cocos2d
