/*
 * Turns platform pointer events into CCTouch objects and hands them to the touch delegate.
 * m_touches maps each platform id to its live CCTouch from begin until end or cancel, and holds
 * one reference to it. Each handler collects the touches it changed into a new CCSet and
 * dispatches only when that set is non-empty and a delegate is set. Key presses bypass the map and
 * arrive as a one-off began touch.
 */
#include "framework/platform/CCEGLViewProtocol.h"

#include <set>

#include "framework/base/CCSet.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDispatcher.h"

namespace cocos2d {

CCEGLViewProtocol::CCEGLViewProtocol() : m_pDelegate(nullptr) {}

CCEGLViewProtocol::~CCEGLViewProtocol()
{
    // Touches still down at destruction carry the map's reference, which is dropped here.
    for (auto& entry : m_touches) entry.second->release();
}

void CCEGLViewProtocol::setFrameSize(float width, float height) { m_obFrameSize = CCSize(width, height); }

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[])
{
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        // A repeated begin for a live platform id is ignored, so the earlier touch keeps its slot
        // and location.
        if (m_touches.count(ids[i])) continue;  // already down
        std::set<int> usedSlots;
        for (auto& entry : m_touches) usedSlots.insert(entry.second->getID());
        // The slot is the lowest id no live touch holds: with slots 0 and 2 down, the next touch
        // gets 1.
        int slot = 0;
        while (usedSlots.count(slot)) ++slot;
        CCTouch* touch = new CCTouch();
        touch->setTouchInfo(slot, xs[i], ys[i]);
        // The map keeps the reference from new; finishTouches or the destructor releases it.
        m_touches[ids[i]] = touch;
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesBegan(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[])
{
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        auto found = m_touches.find(ids[i]);
        if (found == m_touches.end()) continue;
        // Keeps the slot id and updates only the location.
        found->second->setTouchInfo(found->second->getID(), xs[i], ys[i]);
        set->addObject(found->second);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesMoved(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::finishTouches(int num, int ids[], float xs[], float ys[], bool cancelled)
{
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        auto found = m_touches.find(ids[i]);
        if (found == m_touches.end()) continue;
        CCTouch* touch = found->second;
        touch->setTouchInfo(touch->getID(), xs[i], ys[i]);
        set->addObject(touch);
        // Once erased, the platform id may begin again and its slot is free for the next begin.
        m_touches.erase(found);
        touch->release();  // the set holds it for the dispatch
    }
    if (set->count() > 0 && m_pDelegate) {
        // The same path serves end and cancel; only the delegate callback differs.
        if (cancelled) m_pDelegate->touchesCancelled(set, nullptr);
        else m_pDelegate->touchesEnded(set, nullptr);
    }
    set->release();
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[])
{
    finishTouches(num, ids, xs, ys, false);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[])
{
    finishTouches(num, ids, xs, ys, true);
}

void CCEGLViewProtocol::handleKeyTouch(int code)
{
    CCTouch* touch = new CCTouch();
    // Unlike pointer touches, nothing here keeps a reference after the dispatch, and the set comes
    // from create instead of new and release.
    touch->autorelease();
    touch->setTouchInfo(code, 0.0f, 0.0f);
    touch->setKeyTouch(true);
    CCSet* set = CCSet::create();
    set->addObject(touch);
    // The map is left alone, so key touches never take a pointer slot and no end is sent for them.
    if (m_pDelegate) m_pDelegate->touchesBegan(set, nullptr);
}

}  // namespace cocos2d
