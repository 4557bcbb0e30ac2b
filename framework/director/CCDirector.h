#pragma once
// The director: the scene stack, the frame step and the owners of the scheduler, the action manager and the
// input dispatchers.
//
// One frame (mainLoop): the scheduler update (application hook, actions, node updates, timers), then a pending
// scene change, then -- when a view exists -- visiting the running scene and the statistics, then draining the
// autorelease pool. replaceScene/pushScene/popScene only record the next scene; end() takes effect at the start
// of the next mainLoop. Without a view the director runs headless: everything but the drawing.

#include <chrono>

#include "framework/base/CCArray.h"
#include "framework/base/CCGeometry.h"
#include "framework/base/CCObject.h"

namespace cocos2d {

class CCActionManager;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

// The statistics display, supplied by the renderer: it owns the labels and the draw counters.
class CCStatsDisplay {
public:
    virtual ~CCStatsDisplay() = default;
    // Every half second or so: new seconds-per-frame and frames-per-second figures.
    virtual void refresh(float secondsPerFrame, float framesPerSecond) = 0;
    // After each frame's drawing while the display is on: draws the labels.
    virtual void draw() = 0;
};

class CCDirector : public CCObject {
public:
    // The longest frame time passed on: longer pauses (a modal box, a debugger, a suspend) count as this.
    static constexpr float kMaxFrameDelta = 0.25f;

    static CCDirector* sharedDirector();

    CCDirector();
    ~CCDirector() override;

    // --- scenes ---
    CCScene* getRunningScene() const { return m_pRunningScene; }
    // Pushes the first scene and starts the animation (with a fresh frame clock).
    void runWithScene(CCScene* scene);
    // The old scene gets onExit and cleanup at the next frame's switch and is released.
    void replaceScene(CCScene* scene);
    // The old scene gets onExit (no cleanup) and stays on the stack.
    void pushScene(CCScene* scene);
    // The scene below enters again; with one scene left this ends the director.
    void popScene();
    void popToRootScene();
    unsigned int getSceneCount() const { return m_pScenesStack->count(); }
    // The scene the next frame shows: the top of the stack, with a push, replace or pop of this frame in it.
    CCScene* getSceneOnTop() const;
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    // Purges at the start of the next mainLoop: the running scene gets onExit and cleanup.
    void end();
    // True once end() has been carried out.
    bool hasEnded() const { return m_bEnded; }

    // --- time ---
    double getAnimationInterval() const { return m_dAnimationInterval; }
    void setAnimationInterval(double interval);
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return !m_bInvalid; }
    // The next frame's dt will be 0 (after a modal box, or when animation restarts).
    void restartFrameClock() { m_bNextDeltaTimeZero = true; }
    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    bool isPaused() const { return m_bPaused; }
    void pause();
    void resume();

    // True when a frame now would change nothing: no scene change or end pending, no statistics shown, and
    // (while animating and not paused) nothing scheduled and no action to step. Input between frames can
    // change the stage, so the loop runs a frame after input regardless.
    bool isStageIdle() const;
    // Seconds until the stage has work when nothing else comes (input, say): 0 when it is not idle, the shortest
    // rest left of a resting update, infinity when only input can change anything.
    float secondsUntilBusy() const;
    // The loop spent this long idle, drawing no frame: resting updates count it (not while paused or stopped).
    void passIdleTime(float seconds);
    // The loop stops idling (input is pending, a rest has run out, or the application wants a frame): the
    // resting updates get the idle time they are owed now, before any input is handled, so a countdown that the
    // input starts or a popup it opens does not take in time that passed before it. The next frame's dt starts
    // from zero.
    void wake();

    // One iteration with dt measured from the steady clock.
    void mainLoop();
    // One iteration with an explicit dt (still limited to 0..kMaxFrameDelta); tests drive time with this.
    void mainLoop(float dt);
    // Visits the running scene when a view exists (called by mainLoop).
    void drawScene();

    // --- window ---
    // Takes the window: the win size becomes its frame size and its touches go to the touch dispatcher.
    void setOpenGLView(CCEGLViewProtocol* view);
    CCEGLViewProtocol* getOpenGLView() const { return m_pobOpenGLView; }
    CCSize getWinSize() const;
    CCSize getWinSizeInPixels() const { return getWinSize(); }
    CCSize getVisibleSize() const { return getWinSize(); }
    CCPoint getVisibleOrigin() const { return CCPointZero; }
    // The size used while no view is set (headless runs and tests).
    void setWinSize(const CCSize& size) { m_obWinSizeHeadless = size; }
    float getContentScaleFactor() const { return 1.0f; }
    // View (origin top-left, y down) to GL (origin bottom-left, y up), and back.
    CCPoint convertToGL(const CCPoint& viewPoint) const;
    CCPoint convertToUI(const CCPoint& glPoint) const;

    // --- statistics ---
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    void setStatsDisplay(CCStatsDisplay* display) { m_pStatsDisplay = display; }
    void showStats();

    // --- owned services ---
    CCScheduler* getScheduler() const { return m_pScheduler; }
    CCActionManager* getActionManager() const { return m_pActionManager; }
    CCTouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
    CCKeypadDispatcher* getKeypadDispatcher() const { return m_pKeypadDispatcher; }

    // Tears the director down now (what end() does at the next frame). The next sharedDirector() call
    // creates a fresh one.
    void purgeDirector();

protected:
    void setNextScene();
    float computeDeltaTime();
    void step(float dt);

    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    CCKeypadDispatcher* m_pKeypadDispatcher;
    CCEGLViewProtocol* m_pobOpenGLView;
    CCStatsDisplay* m_pStatsDisplay;

    CCScene* m_pRunningScene;
    CCScene* m_pNextScene;
    CCArray* m_pScenesStack;
    bool m_bSendCleanupToScene;
    bool m_bPurgeDirectorInNextLoop;
    bool m_bEnded;

    double m_dAnimationInterval;
    bool m_bInvalid;
    bool m_bPaused;
    bool m_bNextDeltaTimeZero;
    float m_fDeltaTime;
    unsigned int m_uTotalFrames;
    std::chrono::steady_clock::time_point m_lastUpdate;

    bool m_bDisplayStats;
    unsigned int m_uFrames;
    float m_fAccumDt;

    CCSize m_obWinSizeHeadless;
};

}  // namespace cocos2d
