/*
 * Keeps a camera as eye, centre and up triples. Every setter marks the camera dirty. restore
 * returns it to the resting pose and clears the flag. rotation() turns the normalised
 * centre-to-eye direction into a look-at rotation. CCOrbitCamera retains a camera, takes its
 * centre when the action starts, and on each update places the eye on a sphere around that centre.
 */
#include "framework/transitions/CCCamera.h"

#include <cfloat>
#include <cmath>

namespace cocos2d {

namespace {
void store(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void load(const float* v, float* x, float* y, float* z)
{
    *x = v[0];
    *y = v[1];
    *z = v[2];
}
}  // namespace

// The orbit radius is scaled by this tiny value, so the eye's distance never matters, only its
// direction.
float CCCamera::getZEye() { return FLT_EPSILON; }

void CCCamera::restore()
{
    // Resting pose: the eye on +z, looking at the origin, with +y up.
    store(m_eye, 0, 0, getZEye());
    store(m_center, 0, 0, 0);
    store(m_up, 0, 1, 0);
    m_bDirty = false;
}

void CCCamera::setEyeXYZ(float x, float y, float z)
{
    store(m_eye, x, y, z);
    m_bDirty = true;
}

void CCCamera::setCenterXYZ(float x, float y, float z)
{
    store(m_center, x, y, z);
    m_bDirty = true;
}

void CCCamera::setUpXYZ(float x, float y, float z)
{
    store(m_up, x, y, z);
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* x, float* y, float* z) const { load(m_eye, x, y, z); }

void CCCamera::getCenterXYZ(float* x, float* y, float* z) const { load(m_center, x, y, z); }

void CCCamera::getUpXYZ(float* x, float* y, float* z) const { load(m_up, x, y, z); }

render::Mat4 CCCamera::rotation() const
{
    // An untouched or restored camera gives no rotation at all.
    if (!m_bDirty) return render::Mat4::identity();
    float d[3] = {m_eye[0] - m_center[0], m_eye[1] - m_center[1], m_eye[2] - m_center[2]};
    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // An eye on the centre has no direction. The negated test also turns away NaN.
    if (!(len > 0)) return render::Mat4::identity();
    for (float& v : d) v /= len;
    // Looking straight along the up vector has no defined roll; tilt the eye a hair so the turn stays smooth.
    const float cx = d[1] * m_up[2] - d[2] * m_up[1], cy = d[2] * m_up[0] - d[0] * m_up[2],
                cz = d[0] * m_up[1] - d[1] * m_up[0];
    // Cross product of the unit direction and up. A squared length under 1e-10 means its magnitude
    // is under 1e-5.
    if (cx * cx + cy * cy + cz * cz < 1e-10f) d[2] += 1e-4f;
    // Built from the direction alone, looking from it toward the origin.
    render::Mat4 r = render::Mat4::lookAt(d[0], d[1], d[2], 0, 0, 0, m_up[0], m_up[1], m_up[2]);
    r.m[12] = r.m[13] = r.m[14] = 0;
    return r;
}

// --- CCOrbitCamera ---

CCOrbitCamera::~CCOrbitCamera() { CC_SAFE_RELEASE(m_pCamera); }

CCOrbitCamera* CCOrbitCamera::create(CCCamera* camera, float duration, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX)
{
    CCOrbitCamera* action = new CCOrbitCamera();
    // Angles are converted to radians once here. update works only in radians.
    action->initWithDuration(duration);
    action->m_pCamera = camera;
    CC_SAFE_RETAIN(camera);
    action->m_fRadius = radius;
    action->m_fDeltaRadius = deltaRadius;
    action->m_fRadZ = CC_DEGREES_TO_RADIANS(angleZ);
    action->m_fRadDeltaZ = CC_DEGREES_TO_RADIANS(deltaAngleZ);
    action->m_fRadX = CC_DEGREES_TO_RADIANS(angleX);
    action->m_fRadDeltaX = CC_DEGREES_TO_RADIANS(deltaAngleX);
    action->autorelease();
    return action;
}

void CCOrbitCamera::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The centre is read once, so moving the camera's centre mid-action is not followed.
    if (m_pCamera) m_pCamera->getCenterXYZ(&m_center[0], &m_center[1], &m_center[2]);
}

void CCOrbitCamera::update(float time)
{
    if (!m_pCamera) return;
    // The radius moves linearly, then is scaled by getZEye().
    const float r = (m_fRadius + m_fDeltaRadius * time) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * time;
    const float xa = m_fRadX + m_fRadDeltaX * time;
    // Spherical position around the centre. Example: zenith 90°, azimuth 0 puts the eye at (r, 0,
    // 0) from the centre. Zenith 0 gives the resting +z direction.
    m_pCamera->setEyeXYZ(std::sin(za) * std::cos(xa) * r + m_center[0], std::sin(za) * std::sin(xa) * r + m_center[1],
                         std::cos(za) * r + m_center[2]);
}

}  // namespace cocos2d
