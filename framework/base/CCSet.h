#pragma once
// An unordered set that retains its elements; touches travel in these.

#include <set>

#include "framework/base/CCObject.h"

namespace cocos2d {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet() = default;
    ~CCSet() override;

    static CCSet* create();

    // A new set with the same elements (owned by the caller, count 1).
    CCSet* copy() const;
    CCSet* mutableCopy() const { return copy(); }

    int count() const { return (int)m_set.size(); }
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(CCObject* object) const { return m_set.count(object) != 0; }
    CCObject* anyObject() const { return m_set.empty() ? nullptr : *m_set.begin(); }
    CCSetIterator begin() { return m_set.begin(); }
    CCSetIterator end() { return m_set.end(); }

private:
    std::set<CCObject*> m_set;
};

}  // namespace cocos2d
