#pragma once
// An ordered array that retains its elements.

#include <vector>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCArray : public CCObject {
public:
    CCArray() = default;
    ~CCArray() override;

    static CCArray* create();
    // The elements up to a terminating null.
    static CCArray* create(CCObject* object, ...);
    static CCArray* createWithObject(CCObject* object);
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithArray(CCArray* other);

    bool init() { return true; }
    bool initWithCapacity(unsigned int capacity);
    bool initWithObject(CCObject* object);

    unsigned int count() const { return (unsigned int)m_data.size(); }
    unsigned int capacity() const { return (unsigned int)m_data.capacity(); }
    // Null when the index is out of range.
    CCObject* objectAtIndex(unsigned int index) const { return index < m_data.size() ? m_data[index] : nullptr; }
    CCObject* lastObject() const { return m_data.empty() ? nullptr : m_data.back(); }
    CCObject* randomObject() const;
    // UINT_MAX when absent.
    unsigned int indexOfObject(const CCObject* object) const;
    bool containsObject(const CCObject* object) const;
    bool isEqualToArray(const CCArray* other) const;

    void addObject(CCObject* object);
    void addObjectsFromArray(const CCArray* other);
    // An index past the end appends.
    void insertObject(CCObject* object, unsigned int index);
    void removeLastObject(bool releaseObj = true);
    // Removes the first occurrence.
    void removeObject(CCObject* object, bool releaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
    void removeObjectsInArray(const CCArray* other);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint() { m_data.shrink_to_fit(); }

    // Direct access for tight loops; do not store the pointers without retaining them.
    const std::vector<CCObject*>& data() const { return m_data; }

private:
    std::vector<CCObject*> m_data;
};

// Iterates an array that may be null; the loop re-reads the count, so removing the current element is safe
// as long as the loop body does not rely on seeing every element.
#define CCARRAY_FOREACH(__array__, __object__)                                                        \
    for (unsigned int ccArrayIndex_##__object__ = 0;                                                  \
         (__array__) && ccArrayIndex_##__object__ < (__array__)->count() &&                            \
         (((__object__) = (__array__)->objectAtIndex(ccArrayIndex_##__object__)) != nullptr);          \
         ++ccArrayIndex_##__object__)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                                \
    for (unsigned int ccArrayIndex_##__object__ = (__array__) ? (__array__)->count() : 0;             \
         ccArrayIndex_##__object__ > 0 &&                                                             \
         (((__object__) = (__array__)->objectAtIndex(ccArrayIndex_##__object__ - 1)) != nullptr);      \
         --ccArrayIndex_##__object__)

}  // namespace cocos2d
