#pragma once
// A camera looking at a node: the flip transitions orbit it around a scene to turn the scene in 3D. Only the
// direction from centre to eye matters (the eye sits an epsilon away, as a rotation of the node about its
// anchor); an untouched camera leaves the node flat.

#include "framework/actions/CCActionInterval.h"
#include "framework/base/CCObject.h"
#include "framework/render/Matrix4.h"

namespace cocos2d {

class CCCamera : public CCObject {
public:
    CCCamera() { restore(); }
    // The eye's distance in the resting position.
    static float getZEye();

    void restore();
    bool isDirty() const { return m_bDirty; }
    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;

    // The rotation the camera applies to the node's plane (identity while not dirty).
    render::Mat4 rotation() const;

private:
    float m_eye[3];
    float m_center[3];
    float m_up[3];
    bool m_bDirty;
};

// Orbits a camera around its centre on a sphere: radius, zenith angle (from z) and azimuth (from x) move
// linearly from their start values by their deltas. Angles in degrees; the radius is in units of getZEye().
class CCOrbitCamera : public CCActionInterval {
public:
    ~CCOrbitCamera() override;
    static CCOrbitCamera* create(CCCamera* camera, float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    CCCamera* m_pCamera = nullptr;
    float m_fRadius = 0, m_fDeltaRadius = 0;
    float m_fRadZ = 0, m_fRadDeltaZ = 0;
    float m_fRadX = 0, m_fRadDeltaX = 0;
    float m_center[3] = {0, 0, 0};
};

}  // namespace cocos2d
