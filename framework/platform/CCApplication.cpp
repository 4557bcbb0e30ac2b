#include "framework/platform/CCApplication.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "framework/director/CCDirector.h"
#include "framework/platform/CCEGLViewProtocol.h"

namespace cocos2d {

namespace {
CCApplication* s_sharedApplication = nullptr;

// The language part of a locale name such as "de_DE.UTF-8". Stands in until os/system_language.h exists.
ccLanguageType languageFromLocaleName(const char* name)
{
    if (std::strncmp(name, "de", 2) == 0) return kLanguageGerman;
    if (std::strncmp(name, "zh", 2) == 0) return kLanguageChinese;
    if (std::strncmp(name, "en", 2) == 0) return kLanguageEnglish;
    if (std::strcmp(name, "C") == 0 || std::strncmp(name, "C.", 2) == 0 || std::strcmp(name, "POSIX") == 0)
        return kLanguageEnglish;
    return kLanguageOther;
}
}  // namespace

CCApplication::CCApplication() : m_dAnimationInterval(1.0 / 60) { s_sharedApplication = this; }

CCApplication::~CCApplication()
{
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return s_sharedApplication; }

void CCApplication::setAnimationInterval(double interval) { m_dAnimationInterval = interval; }

ccLanguageType CCApplication::getCurrentLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return languageFromLocaleName(value);
    }
    return kLanguageEnglish;
}

int CCApplication::run()
{
    if (!applicationDidFinishLaunching()) return 0;
    CCDirector* director = CCDirector::sharedDirector();
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextFrame = Clock::now();
    while (!director->hasEnded()) {
        if (CCEGLViewProtocol* view = director->getOpenGLView()) view->pollEvents();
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
    }
    return 0;
}

}  // namespace cocos2d
