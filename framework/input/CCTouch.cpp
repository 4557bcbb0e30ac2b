/*
 * Stores each touch position in view coordinates and converts a location to GL points through the
 * shared director only when it is read.
 */
#include "framework/input/CCTouch.h"

#include "framework/director/CCDirector.h"

namespace cocos2d {

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    m_prevPoint = m_point;
    m_point = CCPoint(x, y);
    // On the first update the previous point equals the start point, so the first getDelta() is
    // zero.
    if (!m_bStartPointCaptured) {
        m_startPoint = m_point;
        m_prevPoint = m_point;
        m_bStartPointCaptured = true;
    }
}

CCPoint CCTouch::getLocation() const { return CCDirector::sharedDirector()->convertToGL(m_point); }

CCPoint CCTouch::getPreviousLocation() const { return CCDirector::sharedDirector()->convertToGL(m_prevPoint); }

CCPoint CCTouch::getStartLocation() const { return CCDirector::sharedDirector()->convertToGL(m_startPoint); }

}  // namespace cocos2d
