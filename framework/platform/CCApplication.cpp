#include "framework/platform/CCApplication.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

std::chrono::milliseconds CCApplication::idleWait(float secondsUntilBusy)
{
    // Whole milliseconds, rounded up: waking early would only find the rest not quite over.
    const float milliseconds = std::ceil(secondsUntilBusy * 1000.0f);
    if (!(milliseconds < static_cast<float>(kIdleCheckInterval.count()))) return kIdleCheckInterval;
    return std::chrono::milliseconds(std::max(1, static_cast<int>(milliseconds)));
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
    Clock::time_point idleSince;
    while (!director->hasEnded()) {
        CCEGLViewProtocol* view = director->getOpenGLView();
        if (idle) {
            // Resting updates count the time without frames, so their rests run out.
            const Clock::time_point now = Clock::now();
            director->passIdleTime(std::chrono::duration<float>(now - idleSince).count());
            idleSince = now;
            // Ending the director makes the stage busy, so an idle loop runs the frame that ends it.
            if (quitRequested()) director->end();
            const bool input = view && view->hasPendingEvents();
            if (!input && !frameWanted()) {
                const auto wait = idleWait(director->secondsUntilBusy());
                if (view) view->waitForEvents(wait);
                else std::this_thread::sleep_for(wait);
                continue;
            }
            // The time spent idle reaches the updates before the input that ends it is handled, and is no frame
            // time. The pace holds: a stream of input events runs at most one frame per interval.
            idle = false;
            director->wake();
        }
        if (view) view->pollEvents();
        if (quitRequested()) director->end();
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
        if (idle) idleSince = Clock::now();
    }
    return 0;
}

}  // namespace cocos2d
