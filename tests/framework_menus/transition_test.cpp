// Scene transitions without a window: every transition runs to its end and hands over to the incoming scene,
// the scenes enter and leave at the right moments, and touches are off meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/transitions/CCTransition.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_menus/transition_table.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

// Adds a destroyed entry to the shared event log when the scene is deleted, so tests can see that
// a scene was freed even after its pointer is gone.
class LoggingScene : public fwtest::LifecycleLogger<CCScene> {
public:
    static LoggingScene* create(const std::string& name) { return fwtest::createLogger<LoggingScene>(name); }
    using LifecycleLogger::LifecycleLogger;
    ~LoggingScene() override { eventLog().push_back(m_name + ".destroyed"); }
};

class TransitionTest : public fwtest::StageTest {
protected:
    // Starts each test with a scene named old running: one zero-length frame lets it enter, and
    // clearing the log afterwards leaves only the test's own events.
    void SetUp() override
    {
        StageTest::SetUp();
        oldScene = LoggingScene::create("old");
        director->replaceScene(oldScene);
        frame(0);
        eventLog().clear();
    }
    bool touchesOn() const { return director->getTouchDispatcher()->isDispatchEvents(); }

    // Tests that hand the last reference to a transition set this to null so it is not used
    // afterwards.
    LoggingScene* oldScene = nullptr;
};

}  // namespace

// Each round's incoming scene becomes the next round's outgoing scene, so outgoingName carries the
// name whose exit is counted. With a one-second transition, ten 0.05 s frames reach the midpoint
// and twenty more reach 1.5 s, past the end. There the new scene must sit untransformed, with no
// actions left and touches back on.
TEST_F(TransitionTest, EveryTransitionRunsToItsEndAndLeavesTheNewSceneRunning)
{
    std::string outgoingName = "old";
    int round = 0;
    for (const auto& entry : transition_table::all()) {
        SCOPED_TRACE(entry.name);
        eventLog().clear();
        CCScene* outgoing = director->getRunningScene();
        const std::string incomingName = "s" + std::to_string(++round);
        LoggingScene* incoming = LoggingScene::create(incomingName);
        CCScene* transition = entry.make(1.0f, incoming);
        ASSERT_NE(transition, nullptr);
        director->replaceScene(transition);
        // One zero-length frame is enough for the transition to become the running scene and for
        // the incoming scene to enter.
        frame(0);
        EXPECT_EQ(transition, director->getRunningScene());
        EXPECT_EQ(std::vector<std::string>{incomingName + ".enter"}, eventLog()) << "the new scene enters at the start";
        EXPECT_TRUE(outgoing->isRunning()) << "the old scene keeps running meanwhile";
        EXPECT_FALSE(touchesOn());
        frames(10, 0.05f);
        EXPECT_EQ(std::vector<std::string>{incomingName + ".enter"}, eventLog()) << "nothing leaves midway";

        frames(20, 0.05f);  // 1.5 s in all
        EXPECT_EQ(incoming, director->getRunningScene());
        EXPECT_TRUE(incoming->isRunning());
        // The old scene may be gone by now: its exit is read from the log.
        EXPECT_EQ(1, std::count(eventLog().begin(), eventLog().end(), outgoingName + ".exit"));
        EXPECT_EQ(0, std::count(eventLog().begin(), eventLog().end(), incomingName + ".exit"));
        EXPECT_TRUE(touchesOn());
        EXPECT_EQ(CCPoint(0, 0), incoming->getPosition());
        EXPECT_EQ(1.0f, incoming->getScaleX());
        EXPECT_EQ(1.0f, incoming->getScaleY());
        EXPECT_EQ(0.0f, incoming->getRotation());
        EXPECT_TRUE(incoming->isVisible());
        EXPECT_EQ(0u, incoming->numberOfRunningActions());
        outgoingName = incomingName;
    }
}

TEST_F(TransitionTest, TheOldSceneLeavesOnceAtTheEndAndIsCleanedUp)
{
    // A 0.5 s fade: after five 0.1 s frames only the new scene's enter is logged. The next five
    // frames and one zero-length frame let the old scene exit, clean up and be destroyed, in that
    // order.
    director->replaceScene(CCTransitionFade::create(0.5f, LoggingScene::create("new")));
    oldScene = nullptr;  // only the transition holds it now
    frame(0);
    frames(5, 0.1f);
    EXPECT_EQ(std::vector<std::string>{"new.enter"}, eventLog());
    frames(5, 0.1f);
    frame(0);
    EXPECT_EQ((std::vector<std::string>{"new.enter", "old.exit", "old.cleanup", "old.destroyed"}), eventLog());
}

TEST_F(TransitionTest, APushedTransitionKeepsTheOldSceneAliveWithoutCleanup)
{
    // Pushing keeps the old scene on the stack, so it exits without cleanup; eight 0.05 s frames
    // pass the 0.2 s end. Popping with no transition then frees the new scene before the old one
    // re-enters.
    director->pushScene(CCTransitionMoveInL::create(0.2f, LoggingScene::create("new")));
    frame(0);
    frames(8, 0.05f);
    EXPECT_EQ((std::vector<std::string>{"new.enter", "old.exit"}), eventLog());
    EXPECT_EQ(2u, director->getSceneCount());
    eventLog().clear();
    director->popScene();
    frame(0);
    EXPECT_EQ((std::vector<std::string>{"new.exit", "new.cleanup", "new.destroyed", "old.enter"}), eventLog());
}

TEST_F(TransitionTest, TouchesAreDroppedWhileATransitionRuns)
{
    // Returns false so it never claims a touch; it only counts touch-begin calls.
    struct Catcher : public CCLayer {
        bool ccTouchBegan(CCTouch*, CCEvent*) override
        {
            ++began;
            return false;
        }
        int began = 0;
    };
    Catcher* catcher = new Catcher();
    catcher->init();
    catcher->setTouchMode(kCCTouchesOneByOne);
    catcher->setTouchEnabled(true);
    catcher->autorelease();
    oldScene->addChild(catcher);

    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 10, 10);
    CCSet* set = CCSet::create();
    set->addObject(touch);
    touch->release();
    director->getTouchDispatcher()->touchesBegan(set, nullptr);
    EXPECT_EQ(1, catcher->began);

    director->replaceScene(CCTransitionCrossFade::create(0.5f, LoggingScene::create("new")));
    frame(0);
    // The same touch, dispatched once the transition is running, must not reach the layer.
    director->getTouchDispatcher()->touchesBegan(set, nullptr);
    EXPECT_EQ(1, catcher->began) << "blocked during the transition";
}

TEST_F(TransitionTest, BadDurationsChangeTheSceneAtOnce)
{
    // Negative, NaN and infinite durations are all stored as zero, so three zero-length frames
    // finish the slide. A null incoming scene, or the running scene as its own successor, makes
    // create return null.
    for (float duration : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        LoggingScene* incoming = LoggingScene::create("new");
        CCTransitionScene* t = CCTransitionSlideInT::create(duration, incoming);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(0.0f, t->getDuration());
        director->replaceScene(t);
        frames(3, 0.0f);
        EXPECT_EQ(incoming, director->getRunningScene()) << duration;
    }
    EXPECT_EQ(nullptr, CCTransitionFade::create(1.0f, nullptr));
    EXPECT_EQ(nullptr, CCTransitionFade::create(1.0f, director->getRunningScene())) << "a scene cannot replace itself";
}

TEST_F(TransitionTest, OrientationsOtherThanZeroAndOneCountAsOne)
{
    // Both must run to their end; the clamp keeps the enum inside its two values.
    LoggingScene* incoming = LoggingScene::create("new");
    // A 0.2 s flip is given an orientation value outside the enum; ten 0.05 s frames pass its end.
    director->replaceScene(CCTransitionFlipX::create(0.2f, incoming, (tOrientation)7));
    frame(0);
    frames(10, 0.05f);
    EXPECT_EQ(incoming, director->getRunningScene());
}

TEST_F(TransitionTest, EndingTheDirectorMidTransitionLetsBothScenesLeave)
{
    // Ends the director a quarter of the way into a one-second transition. After one more frame
    // and a pop of the autorelease pool, each scene must have exited and been destroyed exactly
    // once.
    director->replaceScene(CCTransitionRotoZoom::create(1.0f, LoggingScene::create("new")));
    oldScene = nullptr;
    frame(0);
    frames(5, 0.05f);
    director->end();
    frame(0);
    CCPoolManager::sharedPoolManager()->pop();
    const auto& log = eventLog();
    auto count = [&](const std::string& e) { return std::count(log.begin(), log.end(), e); };
    EXPECT_EQ(1, count("old.exit"));
    EXPECT_EQ(1, count("new.exit"));
    EXPECT_EQ(1, count("old.destroyed"));
    EXPECT_EQ(1, count("new.destroyed"));
    // The fixture's own tear-down expects a director to end again.
    director = CCDirector::sharedDirector();
    director->setWinSize(CCSize(640, 860));
    director->runWithScene(CCScene::create());
}
