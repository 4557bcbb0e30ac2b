#pragma once
// A map from string (or integer) keys to retained objects; property lists are read into these.

#include <cstdint>
#include <map>
#include <string>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCArray;
class CCString;

class CCDictionary : public CCObject {
public:
    CCDictionary() = default;
    ~CCDictionary() override;

    static CCDictionary* create();
    static CCDictionary* createWithDictionary(CCDictionary* other);
    // Property-list readers; defined with the plist support, not here. The thread-safe form returns a
    // dictionary owned by the caller (not autoreleased), or null.
    static CCDictionary* createWithContentsOfFile(const char* path);
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* path);

    unsigned int count() const { return (unsigned int)(m_stringKeys.size() + m_intKeys.size()); }
    // Keys as CCStrings (string keys) or CCIntegers (integer keys), sorted.
    CCArray* allKeys() const;

    CCObject* objectForKey(const std::string& key) const;
    CCObject* objectForKey(intptr_t key) const;
    // Never null: a missing key or a non-string value gives an empty string, so missing numbers read as 0.
    const CCString* valueForKey(const std::string& key) const;
    const CCString* valueForKey(intptr_t key) const;

    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeAllObjects();

    const std::map<std::string, CCObject*>& stringEntries() const { return m_stringKeys; }
    const std::map<intptr_t, CCObject*>& intEntries() const { return m_intKeys; }

private:
    std::map<std::string, CCObject*> m_stringKeys;
    std::map<intptr_t, CCObject*> m_intKeys;
};

}  // namespace cocos2d
