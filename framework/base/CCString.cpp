/*
 * Builds reference-counted strings from text, printf-style formats or raw bytes, and reads the
 * held text back as numbers or a bool. The create functions return autoreleased objects. Every
 * numeric and bool conversion treats an empty string as zero or false.
 */
#include "framework/base/CCString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "framework/base/CCNumberParse.h"

namespace cocos2d {

CCString* CCString::create(const std::string& str)
{
    CCString* result = new CCString(str);
    result->autorelease();
    return result;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    CCString* result = new CCString();
    va_list args;
    va_start(args, format);
    result->m_sString = ccFormatV(format, args);
    va_end(args);
    result->autorelease();
    return result;
}

CCString* CCString::createWithData(const unsigned char* data, unsigned long length)
{
    CCString* result = new CCString();
    // Null data or a zero length leaves the string empty instead of reading from data.
    if (data && length > 0) result->m_sString.assign((const char*)data, length);
    result->autorelease();
    return result;
}

bool CCString::initWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_sString = ccFormatV(format, args);
    va_end(args);
    return true;
}

// A null other compares as the empty string, so any non-empty string gives a positive result.
int CCString::compare(const char* other) const { return std::strcmp(getCString(), other ? other : ""); }

int CCString::intValue() const { return m_sString.empty() ? 0 : std::atoi(m_sString.c_str()); }

unsigned int CCString::uintValue() const { return (unsigned int)intValue(); }

float CCString::floatValue() const
{
    if (m_sString.empty()) return 0.0f;
    // Only the first comma is replaced, and on a copy so the stored text stays unchanged: "1,5"
    // becomes "1.5" before ccAtof reads it.
    const std::string::size_type comma = m_sString.find(',');
    if (comma == std::string::npos) return (float)ccAtof(m_sString.c_str());
    std::string copy = m_sString;
    copy[comma] = '.';
    return (float)ccAtof(copy.c_str());
}

double CCString::doubleValue() const { return m_sString.empty() ? 0.0 : ccAtof(m_sString.c_str()); }

bool CCString::boolValue() const { return !(m_sString.empty() || m_sString == "0" || m_sString == "false"); }

bool CCString::isEqual(const CCObject* object) const
{
    const CCString* other = dynamic_cast<const CCString*>(object);
    return other && other->m_sString == m_sString;
}

}  // namespace cocos2d
