/*
 * Keeps object pointers in a std::set and pairs each successful insert with one retain and each
 * successful erase with one release.
 */
#include "framework/base/CCSet.h"

namespace cocos2d {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create()
{
    CCSet* set = new CCSet();
    set->autorelease();
    return set;
}

CCSet* CCSet::copy() const
{
    CCSet* set = new CCSet();
    for (CCObject* object : m_set) set->addObject(object);
    return set;
}

void CCSet::addObject(CCObject* object)
{
    if (object && m_set.insert(object).second) object->retain();
}

void CCSet::removeObject(CCObject* object)
{
    if (object && m_set.erase(object) > 0) object->release();
}

void CCSet::removeAllObjects()
{
    // The set is swapped out before the releases, so the loop walks only the local copy and any
    // release that reaches this set finds it already empty.
    std::set<CCObject*> old;
    old.swap(m_set);
    for (CCObject* object : old) object->release();
}

}  // namespace cocos2d
