/*
 * Keeps one process-wide statistics display and hands it to the director. install creates it on
 * the first call and registers it each time. uninstall unregisters it before destroying it, so the
 * director is cleared before the object goes. refresh rewrites the three label texts from the
 * frame timings and render counters, and draw visits the labels directly.
 */
#include "framework/text/CCStatsDisplayLabels.h"

#include <cstdio>
#include <memory>

#include "framework/render/RenderStats.h"
#include "framework/text/CCLabelTTF.h"

namespace cocos2d {

namespace {
std::unique_ptr<CCStatsDisplayLabels> g_display;

CCLabelTTF* makeLabel(float y) {
    CCLabelTTF* label = new CCLabelTTF();
    // The label is made with new and not autoreleased; the destructor releases that reference. The
    // y values 2, 18 and 34 stack the labels 16 points apart, each anchored at its lower-left
    // corner.
    label->initWithString("", "sans-serif", 14, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(2, y));
    return label;
}
}  // namespace

void CCStatsDisplayLabels::install() {
    if (!g_display) g_display.reset(new CCStatsDisplayLabels());
    CCDirector::sharedDirector()->setStatsDisplay(g_display.get());
}

CCStatsDisplayLabels* CCStatsDisplayLabels::installed() { return g_display.get(); }

void CCStatsDisplayLabels::uninstall() {
    if (!g_display) return;
    CCDirector::sharedDirector()->setStatsDisplay(nullptr);
    g_display.reset();
}

CCStatsDisplayLabels::CCStatsDisplayLabels() : m_spf(makeLabel(34)), m_fps(makeLabel(18)), m_draws(makeLabel(2)) {}

CCStatsDisplayLabels::~CCStatsDisplayLabels() {
    CC_SAFE_RELEASE(m_spf);
    CC_SAFE_RELEASE(m_fps);
    CC_SAFE_RELEASE(m_draws);
}

void CCStatsDisplayLabels::refresh(float secondsPerFrame, float framesPerSecond) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", secondsPerFrame);
    m_spf->setString(text);
    std::snprintf(text, sizeof text, "%.1f", framesPerSecond);
    m_fps->setString(text);
    const render::RenderStats& stats = render::renderStats();
    // For example, 12 draws of 340 triangles and 1020 vertices read "d12 t340 v1020".
    std::snprintf(text, sizeof text, "d%u t%u v%u", stats.draws, stats.triangles, stats.vertices);
    m_draws->setString(text);
}

void CCStatsDisplayLabels::draw() {
    m_spf->visit();
    m_fps->visit();
    m_draws->visit();
}

}  // namespace cocos2d
