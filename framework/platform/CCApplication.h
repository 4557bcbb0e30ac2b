#pragma once
// The application shell: the object constructed first becomes the shared application; run() drives the frame
// loop until the director has ended. Without a window the loop runs headless (no events, no drawing).

#include <chrono>

#include "framework/platform/CCApplicationProtocol.h"

namespace cocos2d {

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    static CCApplication* sharedApplication();

    // While the loop idles it looks for input and asks frameUpdateNeeded this often.
    static constexpr std::chrono::milliseconds kIdleCheckInterval{100};
    // How long an idle loop waits before it looks again: until a resting update's rest runs out, at most
    // kIdleCheckInterval, at least a millisecond.
    static std::chrono::milliseconds idleWait(float secondsUntilBusy);

    // applicationDidFinishLaunching (0 when it fails), then frames at the animation interval, sleeping between
    // them, until the director has ended (by its end() or a quit request). Frames that would change nothing are
    // skipped: the loop then waits for input and runs the next frame as soon as something is to be done.
    // Returns 0.
    virtual int run();

    // Whether frameUpdate has work for the next frame although the stage is idle (nothing scheduled, no action
    // to step, no input): a request from a signal handler or a worker thread, say. Answering false lets the loop
    // skip idle frames; the default keeps every frame.
    virtual bool frameUpdateNeeded() { return true; }

    // The player asked to close the window. The default ends the director; an application may first let the
    // running game ask the player (it then ends the director itself, or not at all).
    virtual void windowCloseRequested();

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
    bool frameWanted();

    double m_dAnimationInterval;
};

}  // namespace cocos2d
