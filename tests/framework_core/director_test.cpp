/*
 * Drives the director frame by frame through the StageTest fixture. It checks scene replacement,
 * pushing, popping and ending, the autorelease pool drain, and draw order. It also checks when the
 * stage counts as idle, including updates that rest for a time. A second group runs the
 * application shell's loop to its end, using subclasses that launch a scene, count frames and
 * answer idle or quit checks. Scenes, nodes and views append their events to the global eventLog,
 * and tests clear it between phases so that each expectation covers only one step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/render/RenderStats.h"
#include "tests/framework_core/framework_fixture.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

// An empty subclass, so the director tests share StageTest's director, scene and frame helpers
// under one name.
class DirectorTest : public fwtest::StageTest {
};

// A scene that logs its lifecycle, its updates and its destruction.
class LoggingScene : public fwtest::LifecycleLogger<CCScene> {
public:
    // Made through the fixture's createLogger with a name. The destructor's log entry shows
    // exactly when the director frees a scene.
    static LoggingScene* create(const std::string& name) { return fwtest::createLogger<LoggingScene>(name); }
    using LifecycleLogger::LifecycleLogger;
    ~LoggingScene() override { eventLog().push_back(m_name + ".dtor"); }
    // Scheduling the update in init makes every frame that drives this scene log "name.update",
    // which shows which scene the scheduler still runs.
    bool init() override
    {
        CCScene::init();
        scheduleUpdate();
        return true;
    }
    void update(float) override { eventLog().push_back(m_name + ".update"); }
};

// The replacement waits for the next frame. In that frame the old scene still updates, then exits,
// is cleaned up and freed before the new scene enters, and only one scene remains.
TEST_F(DirectorTest, ReplaceSwitchesAfterTheFramesUpdatesAndDestroysTheOldScene)
{
    director->replaceScene(LoggingScene::create("a"));
    frame();
    EXPECT_EQ((std::vector<std::string>{"a.enter"}), eventLog());
    eventLog().clear();

    director->replaceScene(LoggingScene::create("b"));
    EXPECT_EQ((std::vector<std::string>{}), eventLog());
    frame();
    EXPECT_EQ((std::vector<std::string>{"a.update", "a.exit", "a.cleanup", "a.dtor", "b.enter"}), eventLog());
    EXPECT_EQ(1u, director->getSceneCount());
}

// A push gives the scene below an exit without cleanup, so it stays alive but gets no updates. Pop
// frees the pushed scene and re-enters the same editor object.
TEST_F(DirectorTest, PushKeepsTheSceneBelowAliveAndPopReentersIt)
{
    LoggingScene* editor = LoggingScene::create("editor");
    director->replaceScene(editor);
    frame();
    eventLog().clear();

    director->pushScene(LoggingScene::create("play"));
    frame();
    EXPECT_EQ((std::vector<std::string>{"editor.update", "editor.exit", "play.enter"}), eventLog());
    eventLog().clear();
    frame();
    EXPECT_EQ((std::vector<std::string>{"play.update"}), eventLog());  // the pushed-over scene is paused
    eventLog().clear();

    director->popScene();
    frame();
    EXPECT_EQ((std::vector<std::string>{"play.update", "play.exit", "play.cleanup", "play.dtor", "editor.enter"}),
              eventLog());
    EXPECT_EQ(editor, director->getRunningScene());
}

TEST_F(DirectorTest, StatisticsCountersAreZeroedAfterEachFrameEvenWithoutLabels)
{
    // Even with no stats display set, showStats must zero the draw, triangle and vertex counters,
    // starting from any nonzero values.
    director->setStatsDisplay(nullptr);
    render::renderStats() = render::RenderStats{3, 6, 12};
    director->showStats();
    EXPECT_EQ(render::renderStats().draws, 0u);
    EXPECT_EQ(render::renderStats().triangles, 0u);
    EXPECT_EQ(render::renderStats().vertices, 0u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsAfterTheFrame)
{
    // Popping the last scene is carried out in the next frame: the scene exits, is cleaned up and
    // freed without another update, and the director then reports that it has ended.
    director->replaceScene(LoggingScene::create("only"));
    frame();
    eventLog().clear();
    director->popScene();
    EXPECT_FALSE(director->hasEnded());
    frame();
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ((std::vector<std::string>{"only.exit", "only.cleanup", "only.dtor"}), eventLog());
    frame();
    EXPECT_EQ(nullptr, director->getRunningScene());
}

TEST_F(DirectorTest, EndGivesTheRunningSceneOneExitAndCleanup)
{
    director->replaceScene(LoggingScene::create("menu"));
    frame();
    director->pushScene(LoggingScene::create("entry"));
    frame();
    eventLog().clear();
    // end() logs nothing by itself. The next frame exits and cleans up the running entry scene.
    // Menu already got its exit at the push, so it only gets cleanup, and entry is freed last.
    director->end();
    EXPECT_EQ((std::vector<std::string>{}), eventLog());
    frame();
    EXPECT_TRUE(director->hasEnded());
    // The pushed-over scene already had its exit; it is cleaned up and freed too.
    EXPECT_EQ((std::vector<std::string>{"entry.exit", "entry.cleanup", "menu.cleanup", "menu.dtor", "entry.dtor"}),
              eventLog());
}

class Counted : public CCNode {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// The pending reference of a node made in this frame keeps it alive until the frame ends, even when it was
// taken out of the tree without cleanup.
class Builder : public CCNode {
public:
    int destroyed = 0;
    CCNode* made = nullptr;
    bool aliveAfterRemoval = false;
    void update(float) override
    {
        // Runs only once. made is autoreleased, retained by addChild and released again by the
        // removal, so only the pending autorelease keeps it alive and destroyed is still 0 here.
        if (made) return;
        made = new Counted(&destroyed);
        made->autorelease();
        addChild(made);
        made->removeFromParentAndCleanup(false);
        aliveAfterRemoval = destroyed == 0;
    }
};

TEST_F(DirectorTest, AutoreleasePoolDrainsAfterTheFrame)
{
    Builder* builder = new Builder();
    scene->addChild(builder);
    // After this release the scene holds the only reference to the builder.
    builder->release();
    builder->scheduleUpdate();
    frame();
    EXPECT_TRUE(builder->aliveAfterRemoval);
    // The pool is drained once the frame ends, which frees made.
    EXPECT_EQ(1, builder->destroyed);
}

// A window stand-in that records the frame calls.
class RecordingView : public CCEGLViewProtocol {
public:
    // The frame size set here becomes the director's win size once the view is attached, as the
    // 480 check shows.
    RecordingView() { setFrameSize(320, 480); }
    void end() override { eventLog().push_back("view.end"); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { eventLog().push_back("swap"); }
    void setIMEKeyboardState(bool) override {}
    void beginFrame() override { eventLog().push_back("begin"); }
};

class DrawLogger : public CCNode {
public:
    static DrawLogger* create(const std::string& name)
    {
        DrawLogger* node = new DrawLogger();
        node->m_name = name;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        eventLog().push_back(m_name);
        // Keeping the transform lets the test check that the parent's position and scale reached
        // the child.
        drawnWith = getModelViewTransform();
    }
    CCAffineTransform drawnWith = CCAffineTransformIdentity;

private:
    std::string m_name;
};

// Children draw in z order around their parent: behind at -1 first, then parent, then front at 1,
// and the invisible child not at all. front's origin is parent (10, 20) plus scale 2 times front
// (1, 1), which gives (12, 22). After end(), the next frame calls the view's end and detaches the
// view.
TEST_F(DirectorTest, WithAViewTheSceneIsVisitedBackToFront)
{
    RecordingView view;
    director->setOpenGLView(&view);
    EXPECT_FLOAT_EQ(480, director->getWinSize().height);
    DrawLogger* parent = DrawLogger::create("parent");
    DrawLogger* behind = DrawLogger::create("behind");
    DrawLogger* front = DrawLogger::create("front");
    DrawLogger* hidden = DrawLogger::create("hidden");
    parent->setPosition(ccp(10, 20));
    parent->setScale(2);
    front->setPosition(ccp(1, 1));
    hidden->setVisible(false);
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    parent->addChild(hidden, 0);
    scene->addChild(parent);
    eventLog().clear();
    frame();
    EXPECT_EQ((std::vector<std::string>{"begin", "behind", "parent", "front", "swap"}), eventLog());
    const CCPoint origin = CCPointApplyAffineTransform(ccp(0, 0), front->drawnWith);
    EXPECT_FLOAT_EQ(12, origin.x);
    EXPECT_FLOAT_EQ(22, origin.y);

    director->end();
    eventLog().clear();
    frame();
    EXPECT_EQ((std::vector<std::string>{"view.end"}), eventLog());
    EXPECT_EQ(nullptr, director->getOpenGLView());
}

}  // namespace

namespace {

// The shell's loop: launch, frames at the animation interval until the director has ended.
class ShortLivedApplication : public fwtest::RecordingApplication {
public:
    // Set to false to make the launch fail, so the test can check that run then starts no frames.
    bool launches = true;
    int frames = 0;
    bool applicationDidFinishLaunching() override
    {
        if (!launches) return false;
        CCDirector* director = CCDirector::sharedDirector();
        // A 1 ms interval keeps the loop's run short.
        director->setAnimationInterval(0.001);
        director->runWithScene(CCScene::create());
        return true;
    }
    void frameUpdate(float) override
    {
        // The third frame ends the director; run returns after the next frame purges it.
        if (++frames == 3) CCDirector::sharedDirector()->end();
    }
};

TEST(ApplicationShell, RunReturnsAfterTheDirectorEnds)
{
    ShortLivedApplication application;
    EXPECT_EQ(&application, CCApplication::sharedApplication());
    EXPECT_EQ(0, application.run());
    EXPECT_EQ(3, application.frames);  // the frame that called end() completes; the next one purges
    EXPECT_TRUE(CCDirector::sharedDirector()->hasEnded());
    EXPECT_EQ(nullptr, CCDirector::sharedDirector()->getRunningScene());

    ShortLivedApplication failing;
    failing.launches = false;
    EXPECT_EQ(0, failing.run());
    EXPECT_EQ(0, failing.frames);
}

// As while the window is minimised: the director draws nothing, so no frame hook runs, yet a quit request
// still ends the loop.
class StoppedApplication : public ShortLivedApplication {
public:
    int asked = 0;
    bool applicationDidFinishLaunching() override
    {
        // Stopping the animation after launch means no frame runs, so the loop can only end
        // through quitRequested.
        ShortLivedApplication::applicationDidFinishLaunching();
        CCDirector::sharedDirector()->stopAnimation();
        return true;
    }

protected:
    // Counts the polls and asks to quit on the fifth, so the test can check that the loop kept
    // asking while nothing was drawn.
    bool quitRequested() override { return ++asked == 5; }
};

TEST(ApplicationShell, QuitRequestEndsTheLoopWhileNoFramesAreDrawn)
{
    StoppedApplication application;
    EXPECT_EQ(0, application.run());
    EXPECT_EQ(0, application.frames);
    EXPECT_GE(application.asked, 5);
    EXPECT_TRUE(CCDirector::sharedDirector()->hasEnded());
}

class Ticking : public CCNode {
public:
    static Ticking* create()
    {
        Ticking* node = new Ticking();
        node->autorelease();
        return node;
    }
    void tick(float) {}
};

// The stage is busy whenever a frame would change something: an unpaused action, a per-frame
// update, a timer, a pending scene change, shown statistics or a pending end. Pausing the node or
// stopping the animation makes it idle.
TEST_F(DirectorTest, StageIsIdleOnlyWhileAFrameWouldChangeNothing)
{
    Ticking* node = Ticking::create();
    scene->addChild(node);
    frame();
    EXPECT_TRUE(director->isStageIdle()) << "a still scene";

    node->runAction(CCDelayTime::create(0.1f));
    EXPECT_FALSE(director->isStageIdle()) << "an action to step";
    node->pauseSchedulerAndActions();
    EXPECT_TRUE(director->isStageIdle()) << "a paused action";
    node->resumeSchedulerAndActions();
    // Ten frames of 0.02 s pass 0.2 s, more than the 0.1 s delay, so the action has finished.
    frames(10, 0.02f);
    EXPECT_TRUE(director->isStageIdle()) << "the action has ended";

    node->scheduleUpdate();
    EXPECT_FALSE(director->isStageIdle()) << "a per-frame update";
    node->unscheduleUpdate();
    node->schedule(schedule_selector(Ticking::tick), 0.5f);
    EXPECT_FALSE(director->isStageIdle()) << "a timer";
    node->unschedule(schedule_selector(Ticking::tick));
    EXPECT_TRUE(director->isStageIdle());

    director->replaceScene(CCScene::create());
    EXPECT_FALSE(director->isStageIdle()) << "a scene change";
    frame();
    EXPECT_TRUE(director->isStageIdle());
    director->setDisplayStats(true);
    EXPECT_FALSE(director->isStageIdle()) << "statistics change every frame";
    director->setDisplayStats(false);

    director->getRunningScene()->runAction(CCDelayTime::create(1.0f));
    director->stopAnimation();
    EXPECT_TRUE(director->isStageIdle()) << "no frame runs while the animation is stopped";
    director->startAnimation();
    director->end();
    EXPECT_FALSE(director->isStageIdle()) << "the end is carried out in a frame";
}

// An update that can rest: it records the dt of every call and rests as long as it is told to.
class Resting : public CCNode {
public:
    static Resting* create()
    {
        Resting* node = new Resting();
        node->autorelease();
        return node;
    }
    void update(float dt) override
    {
        calls.push_back(dt);
        // Each call sets how long the scheduler lets this update rest before it is due again; 0
        // means no rest.
        getScheduler()->setUpdateRest(this, nextRest);
    }
    void tick(float) {}
    float nextRest = 0;
    std::vector<float> calls;
};

TEST_F(DirectorTest, ARestingUpdateLeavesTheStageIdleUntilItsRestRunsOut)
{
    Resting* node = Resting::create();
    scene->addChild(node);
    node->scheduleUpdate();
    frame();
    EXPECT_FALSE(director->isStageIdle()) << "an update that does not rest";

    node->nextRest = 2.0f;
    frame();
    EXPECT_TRUE(director->isStageIdle());
    // With a 2 s rest there are 2 s until busy. Passing 1.5 s of idle time leaves 0.5 s, and one
    // more second runs the rest out. The next 0.01 s frame hands over 2.0 + 0.01 = 2.01, because
    // idle time counts only up to the rest, not the full 2.5 s that passed.
    EXPECT_FLOAT_EQ(director->secondsUntilBusy(), 2.0f);
    director->passIdleTime(1.5f);
    EXPECT_TRUE(director->isStageIdle());
    EXPECT_FLOAT_EQ(director->secondsUntilBusy(), 0.5f);
    director->passIdleTime(1.0f);
    EXPECT_FALSE(director->isStageIdle()) << "the rest has run out";
    node->calls.clear();
    frame(0.01f);
    ASSERT_EQ(node->calls.size(), 1u);
    EXPECT_FLOAT_EQ(node->calls[0], 2.01f) << "the idle time of the rest, no more, comes with the next update";

    // A frame that runs for another reason calls the resting update too, and ends its rest.
    node->nextRest = 1.0f;
    frame();
    // The action makes the next frame run while the update still rests for 1 s. The update is
    // called once in that frame, and with nextRest 0 it stays busy from then on.
    node->runAction(CCDelayTime::create(0.05f));
    node->nextRest = 0;
    node->calls.clear();
    frame(0.02f);
    EXPECT_EQ(node->calls.size(), 1u);
    frames(5, 0.02f);
    EXPECT_FALSE(director->isStageIdle());

    // Until woken: idle time counts for nothing, and only other work brings the next frame.
    node->nextRest = CCScheduler::kRestUntilWoken;
    frame();
    director->passIdleTime(600.0f);
    EXPECT_TRUE(director->isStageIdle());
    EXPECT_EQ(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken);
    node->calls.clear();
    // During a rest until woken the 600 s of idle time is not counted, so the next update receives
    // only the frame's 0.01 s.
    frame(0.01f);
    ASSERT_EQ(node->calls.size(), 1u);
    EXPECT_FLOAT_EQ(node->calls[0], 0.01f);

    // Paused, the director counts no idle time either.
    node->nextRest = 1.0f;
    frame();
    director->pause();
    // While the director is paused, passIdleTime counts nothing, so the full 1 s rest is still
    // ahead after resume.
    director->passIdleTime(5.0f);
    director->resume();
    EXPECT_FLOAT_EQ(director->secondsUntilBusy(), 1.0f);

    node->schedule(schedule_selector(Resting::tick), 0.5f);
    EXPECT_FALSE(director->isStageIdle()) << "a timer still keeps the stage busy";
}

TEST(ApplicationShell, AnIdleLoopWaitsUntilTheFirstRestRunsOut)
{
    using std::chrono::milliseconds;
    // Both a rest until woken and a 5 s rest wait kIdleCheckInterval. Shorter rests round up to
    // whole milliseconds, so 42.1 ms becomes 43, and a zero rest still waits 1 ms.
    EXPECT_EQ(CCApplication::idleWait(CCScheduler::kRestUntilWoken), CCApplication::kIdleCheckInterval);
    EXPECT_EQ(CCApplication::idleWait(5.0f), CCApplication::kIdleCheckInterval);
    EXPECT_EQ(CCApplication::idleWait(0.0421f), milliseconds(43)) << "rounded up, never early";
    EXPECT_EQ(CCApplication::idleWait(0.0f), milliseconds(1));
}

// Frames run while something moves; once the stage is still the loop runs none until the application asks.
class IdlingApplication : public fwtest::RecordingApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setAnimationInterval(0.001);
        CCScene* scene = CCScene::create();
        // The 0.02 s delay keeps the stage busy for a number of frames, after which it becomes
        // still.
        scene->runAction(CCDelayTime::create(0.02f));
        director->runWithScene(scene);
        return true;
    }
    void frameUpdate(float dt) override
    {
        dts.push_back(dt);
        // A loop that never idles ends here, after about a second.
        if (asked || dts.size() == 1000) CCDirector::sharedDirector()->end();
    }
    bool frameUpdateNeeded() override
    {
        // Called while the stage is idle: the first two calls answer false and the third answers
        // true, each recording how many frames had run. Once asked, frameUpdate ends the director.
        if (asked) return true;
        framesAtIdleChecks.push_back(dts.size());
        asked = framesAtIdleChecks.size() == 3;
        return asked;
    }
    std::vector<float> dts;
    std::vector<size_t> framesAtIdleChecks;
    bool asked = false;
};

TEST(ApplicationShell, AStillStageRunsNoFramesUntilTheApplicationAsksForOne)
{
    IdlingApplication application;
    EXPECT_EQ(0, application.run());
    ASSERT_EQ(3u, application.framesAtIdleChecks.size());
    // Frames run while the delay lasts, and all three idle checks see the same frame count. One
    // more frame then runs with dt 0 and ends the director, which gives moving + 1 frame times.
    const size_t moving = application.framesAtIdleChecks[0];
    EXPECT_GT(moving, 5u) << "the action ran frame by frame";
    EXPECT_EQ(moving, application.framesAtIdleChecks[2]) << "no frame while idle";
    ASSERT_EQ(moving + 1, application.dts.size());
    EXPECT_EQ(0.0f, application.dts.back()) << "the time spent idle is not passed on as frame time";
}

// A window whose one input event comes after the loop has idled a while; waiting for events returns at once.
class OneInputView : public CCEGLViewProtocol {
public:
    OneInputView() { setFrameSize(320, 480); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
    // Events appear pending only after the third idle wait and only until handled; waitForEvents
    // returns at once and just counts.
    bool hasPendingEvents() override { return !handled && idleWaits >= 3; }
    void waitForEvents(std::chrono::milliseconds) override { ++idleWaits; }
    bool pollEvents() override
    {
        if (!hasPendingEvents()) return false;
        handled = true;
        // The update calls are copied at handling time, so the test sees what reached the updates
        // before the input was processed.
        updatesSeenByInput = resting->calls;
        CCDirector::sharedDirector()->end();
        return true;
    }
    int idleWaits = 0;
    bool handled = false;
    Resting* resting = nullptr;
    std::vector<float> updatesSeenByInput;
};

class RestingApplication : public fwtest::RecordingApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setAnimationInterval(0.001);
        director->setOpenGLView(&view);
        CCScene* scene = CCScene::create();
        view.resting = Resting::create();
        view.resting->nextRest = 5.0f;
        scene->addChild(view.resting);
        view.resting->scheduleUpdate();
        director->runWithScene(scene);
        return true;
    }
    // Never asking for a frame leaves the 5 s resting update and the view's input as the only
    // things that can wake the loop.
    bool frameUpdateNeeded() override { return false; }
    OneInputView view;
};

TEST(ApplicationShell, TheTimeSpentIdleReachesTheUpdatesBeforeTheInputThatEndsIt)
{
    RestingApplication application;
    EXPECT_EQ(0, application.run());
    ASSERT_TRUE(application.view.handled);
    // At least three idle waits pass before the input arrives, since hasPendingEvents stays false
    // until then.
    EXPECT_GE(application.view.idleWaits, 3);
    // The first frame's update, then the idle time, handed over before the input was handled.
    const std::vector<float>& seen = application.view.updatesSeenByInput;
    ASSERT_EQ(seen.size(), 2u);
    // The idle time handed over must be positive and shorter than the 5 s rest.
    EXPECT_GT(seen[1], 0.0f);
    EXPECT_LT(seen[1], 5.0f);
}

}  // namespace
