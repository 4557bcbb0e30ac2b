#include "framework/base/CCObject.h"

#include "framework/base/CCAutoreleasePool.h"

namespace cocos2d {

namespace {
unsigned int s_nextObjectId = 0;
}

CCObject::CCObject() : m_uID(++s_nextObjectId), m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::~CCObject()
{
    // Only reachable with pending pool references when someone deleted an autoreleased object outright;
    // forget those so the pool never touches freed memory.
    if (m_uAutoReleaseCount > 0) CCPoolManager::sharedPoolManager()->forgetObject(this);
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

}  // namespace cocos2d
