#pragma once
// One finger (or the mouse, or a key press routed as a touch). Locations are kept in view coordinates
// (origin top-left, y down); getLocation() converts to GL points.

#include "framework/base/CCGeometry.h"
#include "framework/base/CCObject.h"

namespace cocos2d {

class CCTouch : public CCObject {
public:
    CCTouch() : m_nId(0), m_bStartPointCaptured(false), m_bKeyTouch(false) {}

    // View coordinates. The first call also records the start point.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    CCPoint getDelta() const { return getLocation() - getPreviousLocation(); }
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // A key press delivered as a touch: its id is the key code. The dispatcher forgets such touches once
    // their began event is delivered, since no end ever follows.
    void setKeyTouch(bool keyTouch) { m_bKeyTouch = keyTouch; }
    bool isKeyTouch() const { return m_bKeyTouch; }

private:
    int m_nId;
    bool m_bStartPointCaptured;
    bool m_bKeyTouch;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// Carries nothing; the framework passes null events, but the game may construct one.
class CCEvent : public CCObject {
};

}  // namespace cocos2d
