#include "framework/platform/CCApplication.h"

#include <chrono>
#include <thread>

#include "framework/director/CCDirector.h"
#include "framework/platform/CCEGLViewProtocol.h"
#include "os/system_language.h"

namespace cocos2d {

namespace {
CCApplication* s_sharedApplication = nullptr;
}  // namespace

CCApplication::CCApplication() : m_dAnimationInterval(1.0 / 60) { s_sharedApplication = this; }

CCApplication::~CCApplication()
{
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return s_sharedApplication; }

void CCApplication::setAnimationInterval(double interval) { m_dAnimationInterval = interval; }

void CCApplication::windowCloseRequested() { CCDirector::sharedDirector()->end(); }

ccLanguageType CCApplication::getCurrentLanguage()
{
    switch (os::systemLanguage()) {
    case os::SystemLanguage::English:
        return kLanguageEnglish;
    case os::SystemLanguage::German:
        return kLanguageGerman;
    case os::SystemLanguage::Chinese:
        return kLanguageChinese;
    case os::SystemLanguage::Other:
        break;
    }
    return kLanguageOther;
}

bool CCApplication::frameWanted()
{
    const CCDirector* director = CCDirector::sharedDirector();
    // frameUpdate runs only while animating: with the animation stopped (minimised) there is nothing to ask for.
    return !director->isStageIdle() || (director->isAnimationRunning() && frameUpdateNeeded());
}

int CCApplication::run()
{
    if (!applicationDidFinishLaunching()) return 0;
    CCDirector* director = CCDirector::sharedDirector();
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextFrame = Clock::now();
    bool idle = false;
    while (!director->hasEnded()) {
        CCEGLViewProtocol* view = director->getOpenGLView();
        const bool input = view && view->pollEvents();
        // Ending the director makes the stage busy, so an idle loop runs the frame that ends it.
        if (quitRequested()) director->end();
        if (idle) {
            if (!input && !frameWanted()) {
                if (view) view->waitForEvents(kIdleCheckInterval);
                else std::this_thread::sleep_for(kIdleCheckInterval);
                continue;
            }
            // The time spent idle is no frame time. The pace holds: a stream of input events runs at most one
            // frame per interval.
            idle = false;
            director->restartFrameClock();
        }
        const Clock::time_point now = Clock::now();
        if (now < nextFrame) {
            std::this_thread::sleep_until(nextFrame);
            continue;
        }
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(m_dAnimationInterval > 0 ? m_dAnimationInterval : 1.0 / 60));
        nextFrame += interval;
        // After a long stall do not try to catch up frame by frame.
        if (nextFrame < now) nextFrame = now + interval;
        director->mainLoop();
        idle = !frameWanted();
    }
    return 0;
}

}  // namespace cocos2d
