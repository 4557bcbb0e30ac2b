/*
 * Value types for points, sizes and rectangles with float members, plus free helper functions and
 * macros. CCRect is an origin and a size, and its min, mid and max accessors and hit tests are all
 * derived from those two fields. Equality is exact float comparison, while fuzzyEquals allows a
 * per-axis tolerance.
 */
#pragma once
// Points, sizes and rectangles in GL points (origin bottom-left, y up unless a name says "view").

#include <cmath>

namespace cocos2d {

class CCPoint {
public:
    float x;
    float y;

    constexpr CCPoint() : x(0), y(0) {}
    constexpr CCPoint(float x_, float y_) : x(x_), y(y_) {}

    void setPoint(float x_, float y_) { x = x_; y = y_; }
    bool equals(const CCPoint& o) const { return *this == o; }
    // Each axis is checked on its own with an inclusive bound: (1,1) against (1.05,0.98) with
    // variance 0.1 counts as equal.
    bool fuzzyEquals(const CCPoint& o, float variance) const
    {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
    float getLength() const { return std::sqrt(x * x + y * y); }
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }

    constexpr CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    constexpr CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    constexpr CCPoint operator-() const { return CCPoint(-x, -y); }
    constexpr CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    constexpr CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }
    // Exact comparison, so computed coordinates rarely match; fuzzyEquals tolerates rounding.
    constexpr bool operator==(const CCPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CCPoint& o) const { return !(*this == o); }
};

class CCSize {
public:
    float width;
    float height;

    constexpr CCSize() : width(0), height(0) {}
    constexpr CCSize(float w, float h) : width(w), height(h) {}

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const CCSize& o) const { return *this == o; }
    constexpr CCSize operator*(float a) const { return CCSize(width * a, height * a); }
    constexpr bool operator==(const CCSize& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const CCSize& o) const { return !(*this == o); }
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    // Origin and size fall back to their own default constructors, giving the zero rectangle.
    constexpr CCRect() {}
    constexpr CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    void setRect(float x, float y, float w, float h)
    {
        origin.setPoint(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    // For the rectangle (10, 20, 30, 40) the mid point is (25, 40) and the max corner is (40, 60).
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& o) const { return origin.equals(o.origin) && size.equals(o.size); }
    // Edges count as inside: a touch exactly on a button's border hits it.
    bool containsPoint(const CCPoint& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const CCRect& r) const
    {
        // Touching edges intersect: (0,0,10,10) and (10,0,5,5) share x = 10, and none of the
        // strict less-than tests fires.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

inline constexpr CCPoint CCPointZero(0, 0);
inline constexpr CCSize CCSizeZero(0, 0);
inline constexpr CCRect CCRectZero(0, 0, 0, 0);

inline constexpr CCPoint ccp(float x, float y) { return CCPoint(x, y); }
// Each argument is cast to float, so integer or double expressions can be passed directly.
#define CCPointMake(x, y) ::cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(width, height) ::cocos2d::CCSize((float)(width), (float)(height))
#define CCRectMake(x, y, width, height) ::cocos2d::CCRect((float)(x), (float)(y), (float)(width), (float)(height))

inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpNeg(const CCPoint& a) { return -a; }
inline CCPoint ccpMult(const CCPoint& a, float s) { return a * s; }
// The midpoint of (0,0) and (4,2) is (2,1).
inline CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.x * b.x + a.y * b.y; }
inline float ccpLength(const CCPoint& a) { return a.getLength(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return a.getDistance(b); }
inline CCPoint ccpNormalize(const CCPoint& a)
{
    float len = a.getLength();
    // A zero-length vector is returned unchanged rather than divided by zero.
    return len > 0 ? a / len : a;
}

}  // namespace cocos2d
