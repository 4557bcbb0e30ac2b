/*
 * Implements a retaining object array on top of a std::vector of raw pointers. Every insertion
 * path retains its object, and the removal paths release it unless the caller passes false. The
 * static create functions return autoreleased arrays, so a caller that keeps one past the current
 * frame must retain it. Lookups compare pointers, so an object stored twice is found at its first
 * position. The index-based mutators ignore out-of-range indexes instead of failing.
 */
#include "framework/base/CCArray.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>

namespace cocos2d {

// Releases each element once per occurrence, so an object stored twice loses two references.
CCArray::~CCArray() { removeAllObjects(); }

CCArray* CCArray::create()
{
    CCArray* array = new CCArray();
    array->autorelease();
    return array;
}

// Reads arguments until a null pointer, so the list must end with one; a null first argument
// yields an empty array without touching the va_list.
CCArray* CCArray::create(CCObject* object, ...)
{
    CCArray* array = create();
    if (!object) return array;
    array->addObject(object);
    va_list args;
    va_start(args, object);
    while (CCObject* next = va_arg(args, CCObject*)) array->addObject(next);
    va_end(args);
    return array;
}

CCArray* CCArray::createWithObject(CCObject* object)
{
    CCArray* array = create();
    array->addObject(object);
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    CCArray* array = create();
    // Only reserves storage; count() stays 0 until objects are added.
    array->initWithCapacity(capacity);
    return array;
}

CCArray* CCArray::createWithArray(CCArray* other)
{
    CCArray* array = create();
    array->addObjectsFromArray(other);
    return array;
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    m_data.reserve(capacity);
    return true;
}

bool CCArray::initWithObject(CCObject* object)
{
    addObject(object);
    return true;
}

CCObject* CCArray::randomObject() const
{
    if (m_data.empty()) return nullptr;
    // The choice comes from std::rand, so it follows whatever seed srand last set.
    return m_data[(size_t)std::rand() % m_data.size()];
}

unsigned int CCArray::indexOfObject(const CCObject* object) const
{
    auto it = std::find(m_data.begin(), m_data.end(), object);
    // Pointer comparison, not isEqual: an equal but distinct object is not found.
    return it == m_data.end() ? UINT_MAX : (unsigned int)(it - m_data.begin());
}

bool CCArray::containsObject(const CCObject* object) const
{
    return std::find(m_data.begin(), m_data.end(), object) != m_data.end();
}

bool CCArray::isEqualToArray(const CCArray* other) const
{
    if (!other || other->count() != count()) return false;
    for (size_t i = 0; i < m_data.size(); ++i) {
        // Compares position by position with isEqual, which by default is pointer identity; a null
        // other gives false.
        if (!m_data[i]->isEqual(other->m_data[i])) return false;
    }
    return true;
}

void CCArray::addObject(CCObject* object)
{
    // Null is ignored, so stored pointers are never null.
    if (!object) return;
    object->retain();
    m_data.push_back(object);
}

void CCArray::addObjectsFromArray(const CCArray* other)
{
    if (!other) return;
    // Copy first: other may be this array.
    const std::vector<CCObject*> items = other->m_data;
    // Adding an array to itself doubles it: [A,B] becomes [A,B,A,B], with A and B each retained
    // once more.
    for (CCObject* object : items) addObject(object);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    if (!object) return;
    object->retain();
    if (index >= m_data.size()) m_data.push_back(object);
    else m_data.insert(m_data.begin() + index, object);
}

void CCArray::removeLastObject(bool releaseObj)
{
    if (m_data.empty()) return;
    CCObject* object = m_data.back();
    m_data.pop_back();
    // With releaseObj false, the caller takes over the array's reference.
    if (releaseObj) object->release();
}

void CCArray::removeObject(CCObject* object, bool releaseObj)
{
    unsigned int index = indexOfObject(object);
    // Only the first occurrence goes; a duplicate further on stays.
    if (index != UINT_MAX) removeObjectAtIndex(index, releaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj)
{
    if (index >= m_data.size()) return;
    CCObject* object = m_data[index];
    m_data.erase(m_data.begin() + index);
    // Released after the array is consistent: the release may run a destructor that reads it.
    if (releaseObj) object->release();
}

void CCArray::removeObjectsInArray(const CCArray* other)
{
    if (!other) return;
    // Copied so that passing this array itself empties it without iterating a vector that is
    // shrinking.
    const std::vector<CCObject*> items = other->m_data;
    for (CCObject* object : items) removeObject(object);
}

void CCArray::removeAllObjects()
{
    std::vector<CCObject*> old;
    // Swapping out first leaves the array empty before any release, so a destructor triggered here
    // sees no stale entries.
    old.swap(m_data);
    for (CCObject* object : old) object->release();
}

void CCArray::fastRemoveObject(CCObject* object)
{
    unsigned int index = indexOfObject(object);
    if (index != UINT_MAX) fastRemoveObjectAtIndex(index);
}

void CCArray::fastRemoveObjectAtIndex(unsigned int index)
{
    if (index >= m_data.size()) return;
    CCObject* object = m_data[index];
    // Fills the hole with the last element instead of shifting, so removing index 1 from [A,B,C,D]
    // gives [A,D,C] and order is lost. Removing the last index copies it onto itself before the
    // pop.
    m_data[index] = m_data.back();
    m_data.pop_back();
    // Always releases; unlike the other removals there is no flag to keep the reference.
    object->release();
}

void CCArray::exchangeObject(CCObject* object1, CCObject* object2)
{
    unsigned int i1 = indexOfObject(object1), i2 = indexOfObject(object2);
    if (i1 != UINT_MAX && i2 != UINT_MAX) exchangeObjectAtIndex(i1, i2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    if (index1 >= m_data.size() || index2 >= m_data.size()) return;
    std::swap(m_data[index1], m_data[index2]);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject)
{
    if (!object || index >= m_data.size()) return;
    // Retains the new object before releasing the old one, so replacing an element with itself
    // cannot drop its count to zero and free it.
    object->retain();
    CCObject* old = m_data[index];
    m_data[index] = object;
    if (releaseObject) old->release();
}

void CCArray::reverseObjects() { std::reverse(m_data.begin(), m_data.end()); }

}  // namespace cocos2d
