#pragma once
// The application shell: the object constructed first becomes the shared application; run() drives the frame
// loop until the director has ended. Without a window the loop runs headless (no events, no drawing).

#include "framework/platform/CCApplicationProtocol.h"

namespace cocos2d {

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    static CCApplication* sharedApplication();

    // applicationDidFinishLaunching (0 when it fails), then frames at the animation interval, sleeping between
    // them, until the director has ended (by its end() or a quit request). Returns 0.
    virtual int run();

    void setAnimationInterval(double interval) override;
    double getAnimationInterval() const { return m_dAnimationInterval; }
    // The user's locale language: English, German, Chinese, else kLanguageOther.
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override { return kTargetLinux; }

protected:
    // Asked on every pass of run(), also while the director draws no frames (a minimised window); true ends
    // the director.
    virtual bool quitRequested() { return false; }

private:
    double m_dAnimationInterval;
};

}  // namespace cocos2d
