#pragma once
// The statistics display: three labels in the lower-left corner (seconds per frame, frame rate, and the draw,
// triangle and vertex counts of the frame).

#include "framework/director/CCDirector.h"

namespace cocos2d {

class CCLabelTTF;

class CCStatsDisplayLabels : public CCStatsDisplay {
public:
    // Hands a display to the director (the window does this when it opens).
    static void install();
    static void uninstall();
    // The display handed to the director, if any.
    static CCStatsDisplayLabels* installed();

    ~CCStatsDisplayLabels() override;
    void refresh(float secondsPerFrame, float framesPerSecond) override;
    void draw() override;

    CCLabelTTF* secondsPerFrameLabel() const { return m_spf; }
    CCLabelTTF* framesPerSecondLabel() const { return m_fps; }
    CCLabelTTF* drawsLabel() const { return m_draws; }

private:
    CCStatsDisplayLabels();
    CCLabelTTF* m_spf = nullptr;    // retained
    CCLabelTTF* m_fps = nullptr;    // retained
    CCLabelTTF* m_draws = nullptr;  // retained
};

}  // namespace cocos2d
