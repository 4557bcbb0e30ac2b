/*
 * Implements 2D affine math on the six values a, b, c, d, tx, ty, under which a point (x, y) maps
 * to (a*x + c*y + tx, b*x + d*y + ty). Every function returns a new value and leaves its inputs
 * unchanged; translate, rotate and scale put their step before the given transform, so it acts on
 * points first.
 */
#include "framework/base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cocos2d {

CCPoint __CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t)
{
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Uses only the linear part, dropping tx and ty, so a flip can yield a negative width or height.
CCSize __CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t)
{
    return CCSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t)
{
    const float left = rect.getMinX(), right = rect.getMaxX();
    const float bottom = rect.getMinY(), top = rect.getMaxY();
    // A rotation tilts the rectangle, so all four corners are mapped and their bounding box kept:
    // rect (0,0,2,1) with a=0, b=1, c=-1, d=0 gives corners (0,0), (0,2), (-1,0), (-1,2), hence
    // (-1,0,1,2).
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(left, bottom), t),
        CCPointApplyAffineTransform(CCPoint(right, bottom), t),
        CCPointApplyAffineTransform(CCPoint(left, top), t),
        CCPointApplyAffineTransform(CCPoint(right, top), t),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransformIdentity; }

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    return CCAffineTransform{t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s,
                             t.d * c - t.b * s, t.tx,              t.ty};
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy)
{
    return CCAffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// Applies t1 first, then t2: translate by (1,0) then scale by 2 gives a=2 and tx=1*2=2, so (0,0)
// lands on (2,0).
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// Exact float equality, so a NaN result from invert never equals anything, itself included.
bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    const float det = t.a * t.d - t.b * t.c;
    // det is 0 when an axis is scaled by 0, e.g. scaling the identity by (0, 1) gives a=0, d=1,
    // det=0.
    if (det == 0.0f || !std::isfinite(det)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return CCAffineTransform{nan, nan, nan, nan, nan, nan};
    }
    const float k = 1.0f / det;
    return CCAffineTransform{k * t.d,  -k * t.b, -k * t.c, k * t.a,
                             k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace cocos2d
