#pragma once
// Nothing feeds accelerometer data on the desktop; the base exists for the layer class tree.

#include "framework/base/ccMacros.h"

namespace cocos2d {

struct CCAcceleration {
    double x;
    double y;
    double z;
    double timestamp;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) { CC_UNUSED_PARAM(acceleration); }
};

}  // namespace cocos2d
