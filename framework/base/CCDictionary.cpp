/*
 * Implements a dictionary holding two std::maps, one for string keys and one for integer keys,
 * each mapping to a retained object. All stores go through storeRetained and all removals through
 * eraseReleased or removeAllObjects, so each entry holds one reference from the dictionary.
 * Lookups return the stored pointer without retaining it, and valueForKey narrows the result to a
 * CCString.
 */
#include "framework/base/CCDictionary.h"

#include "framework/base/CCArray.h"
#include "framework/base/CCInteger.h"
#include "framework/base/CCString.h"

namespace cocos2d {

namespace {
template <typename Map, typename Key>
void storeRetained(Map& map, const Key& key, CCObject* object)
{
    // A null object is ignored, so setObject(nullptr, key) leaves an existing entry in place
    // rather than removing it.
    if (!object) return;
    // Retained before the old value is released, so storing the same object again under its own
    // key cannot free it.
    object->retain();
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(key, object);
        return;
    }
    CCObject* old = it->second;
    it->second = object;
    old->release();
}

template <typename Map, typename Key>
void eraseReleased(Map& map, const Key& key)
{
    auto it = map.find(key);
    if (it == map.end()) return;
    CCObject* old = it->second;
    // Erased before the release, so a destructor run by it sees the map without this entry.
    map.erase(it);
    old->release();
}

const CCString* asStringOrEmpty(CCObject* object)
{
    if (const CCString* s = dynamic_cast<const CCString*>(object)) return s;
    // A fresh autoreleased empty string, so callers never get null.
    return CCString::create("");
}
}  // namespace

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create()
{
    CCDictionary* dict = new CCDictionary();
    dict->autorelease();
    return dict;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* other)
{
    CCDictionary* dict = create();
    if (!other) return dict;
    // The new dictionary retains the same value objects; it does not copy them.
    for (const auto& [key, value] : other->m_stringKeys) dict->setObject(value, key);
    for (const auto& [key, value] : other->m_intKeys) dict->setObject(value, key);
    return dict;
}

CCArray* CCDictionary::allKeys() const
{
    CCArray* keys = CCArray::createWithCapacity(count());
    // String keys come out in std::map order, then integer keys ascending; each key is a new
    // autoreleased object.
    for (const auto& entry : m_stringKeys) keys->addObject(CCString::create(entry.first));
    for (const auto& entry : m_intKeys) keys->addObject(CCInteger::create((int)entry.first));
    return keys;
}

CCObject* CCDictionary::objectForKey(const std::string& key) const
{
    auto it = m_stringKeys.find(key);
    return it == m_stringKeys.end() ? nullptr : it->second;
}

CCObject* CCDictionary::objectForKey(intptr_t key) const
{
    auto it = m_intKeys.find(key);
    return it == m_intKeys.end() ? nullptr : it->second;
}

const CCString* CCDictionary::valueForKey(const std::string& key) const { return asStringOrEmpty(objectForKey(key)); }

const CCString* CCDictionary::valueForKey(intptr_t key) const { return asStringOrEmpty(objectForKey(key)); }

void CCDictionary::setObject(CCObject* object, const std::string& key) { storeRetained(m_stringKeys, key, object); }

void CCDictionary::setObject(CCObject* object, intptr_t key) { storeRetained(m_intKeys, key, object); }

void CCDictionary::removeObjectForKey(const std::string& key) { eraseReleased(m_stringKeys, key); }

void CCDictionary::removeObjectForKey(intptr_t key) { eraseReleased(m_intKeys, key); }

void CCDictionary::removeAllObjects()
{
    std::map<std::string, CCObject*> strings;
    std::map<intptr_t, CCObject*> ints;
    // Both maps are emptied before any release, so destructors run by the releases see an empty
    // dictionary.
    strings.swap(m_stringKeys);
    ints.swap(m_intKeys);
    for (auto& entry : strings) entry.second->release();
    for (auto& entry : ints) entry.second->release();
}

}  // namespace cocos2d
