#pragma once
// Pending references that are dropped once per frame, after drawing.

#include <vector>

#include "framework/base/CCObject.h"

namespace cocos2d {

class CCAutoreleasePool {
public:
    CCAutoreleasePool() = default;
    CCAutoreleasePool(const CCAutoreleasePool&) = delete;
    CCAutoreleasePool& operator=(const CCAutoreleasePool&) = delete;
    ~CCAutoreleasePool();

    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    // Drops every pending reference, including those added while draining.
    void clear();
    bool contains(const CCObject* object) const;
    unsigned int count() const { return (unsigned int)m_objects.size(); }

private:
    std::vector<CCObject*> m_objects;
};

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    // Drains every pool; the manager itself stays usable.
    static void purgePoolManager();

    CCPoolManager();
    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;
    ~CCPoolManager();

    // Opens a nested pool (released by the matching pop).
    void push();
    // Drains the current pool; a nested pool is also closed. The director calls this once per frame.
    void pop();
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    // Called by ~CCObject for an object deleted while still pending.
    void forgetObject(CCObject* object);
    CCAutoreleasePool* getCurReleasePool();

private:
    std::vector<CCAutoreleasePool*> m_pools;
};

}  // namespace cocos2d
