/*
 * Checks per-frame timing through a Ticker node that records each update, interval tick and
 * running-action count, and can count its own destruction. Each test builds nodes on the fixture's
 * scene, drives frame() or frames(n, dt), and compares the shared eventLog or node state with
 * expected values. The frame order relied on is the application hook first, then the actions, then
 * scheduled updates by ascending priority, so Ticker::update sees actions already stepped in that
 * frame. The tests also fix when removed or released nodes are freed, how paused nodes keep queued
 * work, and where each kind of action ends.
 */
#include <gtest/gtest.h>

#include "tests/framework_core/framework_fixture.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

// Adds nothing to StageTest; the tests use its scene, director, application and frame helpers.
class TimeTest : public fwtest::StageTest {
};

// Logs its updates and counts its destruction.
class Ticker : public CCNode {
public:
    // destroyed is an optional counter owned by the test; null means destruction is not counted.
    explicit Ticker(std::string name, int* destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~Ticker() override
    {
        // Lets a test see the frame in which the node is freed, even after the Ticker pointer can
        // no longer be used.
        if (m_destroyed) ++*m_destroyed;
    }
    // The returned node is left to the autorelease pool, so it survives only if something retains
    // it, such as addChild.
    static Ticker* create(const std::string& name, int* destroyed = nullptr)
    {
        Ticker* ticker = new Ticker(name, destroyed);
        ticker->autorelease();
        return ticker;
    }
    // Because actions are stepped before updates, runningActionsSeen shows whether an action
    // finished in this same frame.
    void update(float dt) override
    {
        lastDt = dt;
        ++updates;
        eventLog().push_back(m_name);
        runningActionsSeen.push_back(numberOfRunningActions());
        // The unschedule and the removal happen while the scheduler is still in this pass; the two
        // self-removal tests below rely on this path.
        if (removeSelfOnUpdate) {
            unscheduleUpdate();
            removeFromParentAndCleanup(true);
        }
    }
    void logCall() { eventLog().push_back(m_name + ".call"); }
    // Used as a CCCallFuncN target, so node is the node that ran the action, not this Ticker.
    void removeNode(CCNode* node)
    {
        eventLog().push_back(m_name + ".remove");
        node->removeFromParentAndCleanup(true);
    }
    void tick(float elapsed)
    {
        ticks.push_back(elapsed);
        // Unschedules from inside its own callback; the tick has already been recorded.
        if (unscheduleOnTick) unschedule(schedule_selector(Ticker::tick));
    }

    // -1 marks that update has not run yet.
    float lastDt = -1;
    int updates = 0;
    bool removeSelfOnUpdate = false;
    bool unscheduleOnTick = false;
    std::vector<unsigned int> runningActionsSeen;
    std::vector<float> ticks;

private:
    std::string m_name;
    int* m_destroyed;
};

using Tintable = fwtest::TintableNode;

// Expected order: priority -5 first, then the two priority-0 updates in the order they were
// scheduled (a before c), then priority 1.
TEST_F(TimeTest, FrameRunsTheApplicationHookThenActionsThenUpdatesByPriority)
{
    // Makes the fixture's application hook append "app" to eventLog, so the log shows where the
    // hook falls in the frame.
    application.logFrames = true;
    Ticker* a = Ticker::create("a0");
    Ticker* b = Ticker::create("b-5");
    Ticker* c = Ticker::create("c0");
    Ticker* d = Ticker::create("d1");
    for (Ticker* t : {a, b, c, d}) scene->addChild(t);
    a->scheduleUpdate();
    b->scheduleUpdateWithPriority(-5);
    c->scheduleUpdate();
    d->scheduleUpdateWithPriority(1);
    // Added to the scene last, yet stepped before every node update.
    Ticker* actor = Ticker::create("actor");
    scene->addChild(actor);
    // An instant action that logs "actor.call" on its first step, which must come before every
    // update entry.
    actor->runAction(CCCallFunc::create(actor, callfunc_selector(Ticker::logCall)));

    frame();
    EXPECT_EQ((std::vector<std::string>{"app", "actor.call", "b-5", "a0", "c0", "d1"}), eventLog());
}

TEST_F(TimeTest, ApplicationHookGetsTheUnscaledAndCappedDt)
{
    Ticker* t = Ticker::create("t");
    scene->addChild(t);
    t->scheduleUpdate();
    // Time scale 2 doubles the dt given to scheduled targets but not the dt the application hook
    // sees: 0.1 becomes 0.2 for the Ticker only.
    director->getScheduler()->setTimeScale(2.0f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(0.1f, application.lastDt);
    EXPECT_FLOAT_EQ(0.2f, t->lastDt);
    // Restores the scale so the later frames compare unscaled values.
    director->getScheduler()->setTimeScale(1.0f);

    frame(30.0f);  // a modal box or a suspend
    EXPECT_FLOAT_EQ(CCDirector::kMaxFrameDelta, application.lastDt);
    // A negative dt reaches the hook as 0.
    frame(-1.0f);  // a clock step backwards
    EXPECT_FLOAT_EQ(0.0f, application.lastDt);
}

TEST_F(TimeTest, FinishedActionIsGoneInTheFrameItCompletes)
{
    Ticker* t = Ticker::create("t");
    scene->addChild(t);
    t->scheduleUpdate();
    t->runAction(CCMoveBy::create(0.05f, ccp(10, 0)));
    frames(3, 0.025f);  // first step starts the clock; the third reaches 0.05 s
    // Steps run at 0, 0.025 and 0.05 s; the move completes at the third step and is removed before
    // that frame's update, so the third sample is 0.
    EXPECT_EQ((std::vector<unsigned int>{1, 1, 0}), t->runningActionsSeen);
    EXPECT_FLOAT_EQ(10.0f, t->getPositionX());
}

TEST_F(TimeTest, ZeroDurationActionsCompleteAtTheirFirstStep)
{
    Ticker* t = Ticker::create("t");
    scene->addChild(t);
    t->scheduleUpdate();
    // Both zero-length actions finish at their first step: the sequence logs "t.call" before the
    // update logs "t", and by then no action remains.
    t->runAction(CCDelayTime::create(0));
    t->runAction(CCSequence::create(CCDelayTime::create(0 * 0.05f), CCCallFunc::create(t, callfunc_selector(Ticker::logCall)),
                                    nullptr));
    frame();
    EXPECT_EQ((std::vector<std::string>{"t.call", "t"}), eventLog());
    EXPECT_EQ(0u, t->runningActionsSeen.at(0));
}

TEST_F(TimeTest, CallFuncMayRemoveItsOwnNodeWithCleanup)
{
    int destroyed = 0;
    Ticker* owner = Ticker::create("owner");
    Ticker* brick = Ticker::create("brick", &destroyed);
    scene->addChild(owner);
    scene->addChild(brick);
    // The instant move ends at once, then the CCCallFuncN calls owner->removeNode(brick), so brick
    // is removed with cleanup while its own sequence and the fade are still being stepped.
    brick->runAction(CCSequence::create(CCMoveBy::create(0.0f, ccp(5, 5)),
                                        CCCallFuncN::create(owner, callfuncN_selector(Ticker::removeNode)),
                                        CCCallFunc::create(brick, callfunc_selector(Ticker::logCall)), nullptr));
    brick->runAction(CCFadeOut::create(1.0f));
    frame();
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ("owner.remove", eventLog().at(0));
}

TEST_F(TimeTest, NodeRemovingItselfInItsUpdateIsFreedAfterThePass)
{
    int destroyed = 0;
    Ticker* first = Ticker::create("first", &destroyed);
    Ticker* second = Ticker::create("second");
    scene->addChild(first);
    scene->addChild(second);
    first->scheduleUpdate();
    second->scheduleUpdate();
    // first removes itself during the same pass that updates second.
    first->removeSelfOnUpdate = true;
    frame();
    // second still updates in that pass, after first has removed itself.
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), eventLog());
    EXPECT_EQ(1, destroyed);
    frame();
    // second keeps getting one update per frame: two in total.
    EXPECT_EQ(2, second->updates);
}

TEST_F(TimeTest, SchedulerKeepsAReleasedTargetAlive)
{
    int destroyed = 0;
    // Built with new, not create, so the test holds the only reference until the release below.
    Ticker* t = new Ticker("orphan", &destroyed);
    t->scheduleUpdate();
    // Calling onEnter directly marks the node running without any parent, so its update is not
    // held back.
    t->onEnter();  // running without a parent: updates flow
    // Drops the test's reference; the zero destruction count after two frames shows the scheduled
    // update keeps the node alive.
    t->release();
    frames(2);
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(2, t->updates);
    // Removing its own update entry drops the last reference, so the node is destroyed during the
    // next frame and t must not be used after it.
    t->removeSelfOnUpdate = true;  // unschedules itself from inside its update
    frame();
    EXPECT_EQ(1, destroyed);
}

TEST_F(TimeTest, WorkQueuedBeforeEnteringWaitsUntilTheNodeRuns)
{
    Ticker* t = Ticker::create("t");
    // Keeps the autoreleased node alive across the frames it spends off the stage.
    t->retain();
    t->scheduleUpdate();
    t->runAction(CCMoveBy::create(0.1f, ccp(100, 0)));
    // Off the stage the node is not running, so neither the update nor the move advances in these
    // ten frames.
    frames(10);
    EXPECT_EQ(0, t->updates);
    EXPECT_FLOAT_EQ(0.0f, t->getPositionX());

    scene->addChild(t);
    // Steps at 0, 0.05 and 0.1 s carry the 0.1 s move to its full 100 points while three updates
    // run.
    frames(3, 0.05f);
    EXPECT_EQ(3, t->updates);
    EXPECT_FLOAT_EQ(100.0f, t->getPositionX());

    // Taken off the stage without cleanup: everything pauses, nothing is lost.
    t->runAction(CCMoveBy::create(0.1f, ccp(0, 100)));
    // Without cleanup the removal only pauses the node: its update and the new move stay
    // registered but do not advance.
    t->removeFromParentAndCleanup(false);
    frames(5, 0.05f);
    EXPECT_EQ(3, t->updates);
    // Only the vertical move is left; the first move ended before the removal.
    EXPECT_EQ(1u, t->numberOfRunningActions());
    t->release();
    // Re-adding resumes the paused move; steps at 0, 0.05 and 0.1 s run its 0.1 s to the end.
    scene->addChild(t);
    frames(3, 0.05f);
    EXPECT_FLOAT_EQ(100.0f, t->getPositionY());
}

TEST_F(TimeTest, IntervalSelectorsFireOnTimeAndMayUnscheduleThemselves)
{
    Ticker* t = Ticker::create("t");
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.5f);
    // Six 0.25 s frames after the start give 1.5 s, so the 0.5 s selector fires three times, each
    // reporting 0.5.
    frames(7, 0.25f);  // the first frame only starts the timer
    ASSERT_EQ(3u, t->ticks.size());
    EXPECT_FLOAT_EQ(0.5f, t->ticks[0]);
    t->unscheduleOnTick = true;
    // One more second would give two ticks, but the first of them unschedules the selector, so
    // only one more is recorded.
    frames(4, 0.25f);
    EXPECT_EQ(4u, t->ticks.size());
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
}

TEST_F(TimeTest, FadesEndExactlyAtTheirTarget)
{
    Tintable* node = Tintable::create();
    scene->addChild(node);
    node->setOpacity(255);
    node->runAction(CCFadeTo::create(0.1f, 128));
    frames(4, 0.03f);
    // From 255 towards 128 over 0.1 s, after 0.09 s: 255 - 127 x 0.9 = 140.7, read back as 140.
    EXPECT_EQ(140, node->getOpacity());  // 0.09 s of 0.1 s
    // This step passes 0.1 s, so the fade lands exactly on 128 and is removed.
    frames(1, 0.03f);
    EXPECT_EQ(128, node->getOpacity());
    EXPECT_EQ(0u, node->numberOfRunningActions());

    node->runAction(CCSequence::create(CCFadeOut::create(0.2f), CCFadeIn::create(0.1f), nullptr));
    // Steps at 0, 0.1 and 0.2 s finish the 0.2 s fade-out; the fade-in gets its first step at 0.2
    // s.
    frames(3, 0.1f);
    EXPECT_EQ(0, node->getOpacity());  // fade-out done, fade-in just started
    // Two more frames reach 0.4 s, past the fade-in's end at 0.3 s.
    frames(2, 0.1f);
    EXPECT_EQ(255, node->getOpacity());
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(TimeTest, RepeatForeverRestartsAndCarriesTheExtraTime)
{
    CCNode* node = CCNode::create();
    scene->addChild(node);
    node->runAction(CCRepeatForever::create(CCMoveBy::create(0.6f, ccp(10, 0))));
    frame(0.25f);  // starts
    frames(3, 0.25f);  // 0.75 s: one lap and 0.15 s of the next
    // A lap is 0.6 s for 10 points, so 0.75 s gives 10 + 10 x 0.15 / 0.6 = 12.5.
    EXPECT_NEAR(12.5f, node->getPositionX(), 1e-4);
    EXPECT_EQ(1u, node->numberOfRunningActions());
}

TEST_F(TimeTest, ActionsReachTheirEndStates)
{
    Tintable* node = Tintable::create();
    scene->addChild(node);
    node->setScaleX(3);
    node->setScaleY(5);
    node->runAction(CCScaleTo::create(0.2f, 2.0f));
    node->runAction(CCSpawn::create(CCRotateBy::create(0.2f, 90), CCTintTo::create(0.1f, 10, 20, 30), nullptr));
    // The MoveTo puts the node at (7, 9); the jump adds (10, 0) and ends at the same height,
    // giving (17, 9), and CCHide leaves it hidden at 0.3 s.
    node->runAction(CCSequence::create(CCMoveTo::create(0.1f, ccp(7, 9)), CCJumpBy::create(0.2f, ccp(10, 0), 50, 2),
                                       CCHide::create(), nullptr));
    // ScaleBy 1.0 keeps its start scale, and the repeat ends at 0.15 s, before the 0.2 s ScaleTo,
    // so the ScaleTo sets the final scale.
    node->runAction(CCRepeat::create(CCEaseInOut::create(CCScaleBy::create(0.05f, 1.0f), 2.0f), 3));
    frame();
    // Ten 0.05 s frames after the starting frame give 0.5 s, longer than every action here.
    frames(10, 0.05f);
    EXPECT_FLOAT_EQ(2.0f, node->getScaleX());
    EXPECT_FLOAT_EQ(2.0f, node->getScaleY());
    EXPECT_FLOAT_EQ(90.0f, node->getRotation());
    EXPECT_EQ(ccc3(10, 20, 30), node->getColor());
    EXPECT_NEAR(17.0f, node->getPositionX(), 1e-4);
    EXPECT_NEAR(9.0f, node->getPositionY(), 1e-4);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

// A call-func that stops actions elsewhere: earlier ones of its own node and all of a node not stepped yet.
class Stopper : public CCNode {
public:
    // Both are set by the test before the frame; earlier is an action of this node.
    CCNode* other = nullptr;
    CCAction* earlier = nullptr;
    void stopThem()
    {
        // Stops an action of the node whose call-func is being stepped right now.
        stopAction(earlier);
        other->stopAllActions();
        // The move lasts 0 s, so it is finished if it gets its first step in this same frame, as
        // the test expects.
        other->runAction(CCMoveBy::create(0, ccp(1, 0)));
    }
};

TEST_F(TimeTest, StoppingOtherActionsFromInsideAStepIsSafe)
{
    // Created with new; the release after addChild leaves the scene as its owner.
    Stopper* stopper = new Stopper();
    CCNode* other = CCNode::create();
    scene->addChild(stopper);
    scene->addChild(other);
    stopper->release();
    stopper->other = other;
    stopper->earlier = stopper->runAction(CCDelayTime::create(5));
    stopper->runAction(CCCallFunc::create(stopper, callfunc_selector(Stopper::stopThem)));
    stopper->runAction(CCMoveBy::create(0.1f, ccp(0, 10)));
    other->runAction(CCDelayTime::create(5));
    other->runAction(CCFadeOut::create(5));
    frame();
    // The call-func has ended and the delay was stopped, so only the 0.1 s move runs on.
    EXPECT_EQ(1u, stopper->numberOfRunningActions());  // only the move is left
    EXPECT_EQ(0u, other->numberOfRunningActions());    // its new zero-length move already finished
    EXPECT_FLOAT_EQ(1.0f, other->getPositionX());
    frames(8, 0.05f);
    EXPECT_FLOAT_EQ(10.0f, stopper->getPositionY());
}

TEST_F(TimeTest, ActionTagsFindAndStopTheFirstMatch)
{
    CCNode* node = CCNode::create();
    scene->addChild(node);
    const int zoomTag = (int)0xC0C05002;
    CCAction* zoom = CCScaleTo::create(0.1f, 1.2f);
    zoom->setTag(zoomTag);
    node->runAction(CCDelayTime::create(1));
    node->runAction(zoom);
    EXPECT_EQ(zoom, node->getActionByTag(zoomTag));
    // Stops the tagged action and leaves the untagged delay running.
    node->stopActionByTag(zoomTag);
    EXPECT_EQ(nullptr, node->getActionByTag(zoomTag));
    EXPECT_EQ(1u, node->numberOfRunningActions());
    node->stopAllActions();
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

}  // namespace
