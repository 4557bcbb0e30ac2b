/*
 * Implements the autorelease pools: each pool is a list of pending references, and the pool
 * manager keeps a stack of them whose base pool is never deleted by pop. autorelease lands in the
 * top pool, and pop drains it by calling release once per entry. The object's m_uAutoReleaseCount
 * tracks how many entries it still has, so an object deleted outright can be purged from every
 * pool.
 */
#include "framework/base/CCAutoreleasePool.h"

#include <algorithm>

namespace cocos2d {

CCAutoreleasePool::~CCAutoreleasePool() { clear(); }

void CCAutoreleasePool::addObject(CCObject* object)
{
    m_objects.push_back(object);
    // An object autoreleased twice gets two entries and a count of 2; each entry becomes one
    // release at drain time.
    ++object->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* object)
{
    // Searches from the back so the most recent entry goes first; std::next(it).base() turns the
    // reverse iterator into the forward iterator of the same element.
    auto it = std::find(m_objects.rbegin(), m_objects.rend(), object);
    if (it == m_objects.rend()) return;
    m_objects.erase(std::next(it).base());
    --object->m_uAutoReleaseCount;
}

bool CCAutoreleasePool::contains(const CCObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void CCAutoreleasePool::clear()
{
    // Destructors may autorelease more objects; keep draining until nothing is pending.
    while (!m_objects.empty()) {
        std::vector<CCObject*> batch;
        batch.swap(m_objects);
        for (size_t i = 0; i < batch.size(); ++i) {
            CCObject* object = batch[i];
            if (!object) continue;  // forgotten: deleted outright while pending
            --object->m_uAutoReleaseCount;
            // A later entry for the same object stays valid: this release cannot be its last reference.
            object->release();
        }
    }
}

namespace {
CCPoolManager* s_sharedPoolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    // Created lazily on first use and never freed here.
    if (!s_sharedPoolManager) s_sharedPoolManager = new CCPoolManager();
    return s_sharedPoolManager;
}

void CCPoolManager::purgePoolManager()
{
    if (!s_sharedPoolManager) return;
    while (s_sharedPoolManager->m_pools.size() > 1) s_sharedPoolManager->pop();
    s_sharedPoolManager->pop();
}

CCPoolManager::CCPoolManager() { m_pools.push_back(new CCAutoreleasePool()); }

CCPoolManager::~CCPoolManager()
{
    while (!m_pools.empty()) {
        // Deleting a pool drains it through its destructor.
        delete m_pools.back();
        m_pools.pop_back();
    }
}

void CCPoolManager::push() { m_pools.push_back(new CCAutoreleasePool()); }

void CCPoolManager::pop()
{
    m_pools.back()->clear();
    // The base pool is kept so that autorelease always has a pool to land in.
    if (m_pools.size() > 1) {
        delete m_pools.back();
        m_pools.pop_back();
    }
}

void CCPoolManager::addObject(CCObject* object) { m_pools.back()->addObject(object); }

void CCPoolManager::removeObject(CCObject* object) { m_pools.back()->removeObject(object); }

void CCPoolManager::forgetObject(CCObject* object)
{
    for (CCAutoreleasePool* pool : m_pools) {
        while (pool->contains(object)) pool->removeObject(object);
    }
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool() { return m_pools.back(); }

}  // namespace cocos2d
