#pragma once
// The application delegate's slots, in their fixed order; frameUpdate is called at the start of every frame.

#include "framework/base/ccConstants.h"

namespace cocos2d {

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() = default;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
    // Once per frame, before any scheduled update, with the frame's dt before the time scale.
    virtual void frameUpdate(float dt) = 0;
};

}  // namespace cocos2d
