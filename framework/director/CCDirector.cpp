/*
 * Drives each frame. mainLoop measures and clamps the delta, step updates the scheduler, which
 * runs the action manager first at system priority, and drawScene switches to any pending scene
 * before visiting the running one. The autorelease pool is popped after every loop. Scene calls
 * only edit the stack and record m_pNextScene, and end only flags teardown for the next loop. The
 * idle queries let the host sleep between frames and hand the slept time back.
 */
#include "framework/director/CCDirector.h"

#include <algorithm>
#include <vector>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCActionManager.h"
#include "framework/director/CCScheduler.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/nodes/CCScene.h"
#include "framework/platform/CCApplication.h"
#include "framework/platform/CCEGLViewProtocol.h"
#include "framework/render/RenderStats.h"

namespace cocos2d {

namespace {
CCDirector* s_sharedDirector = nullptr;
}

CCDirector* CCDirector::sharedDirector()
{
    // Created on the first call. The destructor clears this pointer, so a call after destruction
    // builds a new director.
    if (!s_sharedDirector) s_sharedDirector = new CCDirector();
    return s_sharedDirector;
}

CCDirector::CCDirector()
    : m_pScheduler(new CCScheduler()),
      m_pActionManager(new CCActionManager()),
      m_pTouchDispatcher(new CCTouchDispatcher()),
      m_pKeypadDispatcher(new CCKeypadDispatcher()),
      m_pobOpenGLView(nullptr),
      m_pStatsDisplay(nullptr),
      m_pRunningScene(nullptr),
      m_pNextScene(nullptr),
      m_pScenesStack(new CCArray()),
      m_bSendCleanupToScene(false),
      m_bPurgeDirectorInNextLoop(false),
      m_bEnded(false),
      m_dAnimationInterval(1.0 / 60),
      m_bInvalid(true),
      m_bPaused(false),
      m_bNextDeltaTimeZero(true),
      m_fDeltaTime(0),
      m_uTotalFrames(0),
      m_bDisplayStats(false),
      m_uFrames(0),
      m_fAccumDt(0)
{
    // The action manager's update is scheduled at kCCPrioritySystem so actions step before every
    // node update. purgeDirector registers it again after unscheduling everything.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
}

CCDirector::~CCDirector()
{
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    CC_SAFE_RELEASE(m_pRunningScene);
    m_pScenesStack->release();
    m_pScheduler->unscheduleAll();
    m_pActionManager->removeAllActions();
    m_pTouchDispatcher->release();
    m_pKeypadDispatcher->release();
    m_pActionManager->release();
    m_pScheduler->release();
}

// --- scenes ---

void CCDirector::runWithScene(CCScene* scene)
{
    if (!scene) return;
    if (m_pRunningScene || m_pScenesStack->count() > 0) {
        CCAssert(false, "runWithScene while a scene is running; use replaceScene");
        replaceScene(scene);
        return;
    }
    m_bEnded = false;
    pushScene(scene);
    startAnimation();
}

void CCDirector::replaceScene(CCScene* scene)
{
    if (!scene) return;
    const unsigned int count = m_pScenesStack->count();
    // With an empty stack there is nothing to replace, so the scene is pushed. Otherwise the top
    // entry is swapped, and the outgoing scene is cleaned up when setNextScene switches away from
    // it.
    if (count == 0) {
        pushScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    m_pScenesStack->replaceObjectAtIndex(count - 1, scene);
    m_pNextScene = scene;
}

void CCDirector::pushScene(CCScene* scene)
{
    if (!scene) return;
    // A scene that is pushed over stays on the stack, so it must not be cleaned up when it leaves.
    m_bSendCleanupToScene = false;
    m_pScenesStack->addObject(scene);
    m_pNextScene = scene;
}

void CCDirector::popScene()
{
    if (m_pScenesStack->count() == 0) return;
    m_pScenesStack->removeLastObject();
    const unsigned int count = m_pScenesStack->count();
    if (count == 0) {
        end();
        return;
    }
    m_bSendCleanupToScene = true;
    m_pNextScene = static_cast<CCScene*>(m_pScenesStack->objectAtIndex(count - 1));
}

void CCDirector::popToRootScene()
{
    // Example: with stack [A, B, C] and C running, C is removed without cleanup here because
    // setNextScene cleans it on the switch. B is then cleaned and removed, leaving A as the next
    // scene.
    while (m_pScenesStack->count() > 1) {
        CCScene* top = static_cast<CCScene*>(m_pScenesStack->lastObject());
        // Scenes under the running one are not running; clean them so their paused schedules let go.
        if (top != m_pRunningScene) top->cleanup();
        m_pScenesStack->removeLastObject();
    }
    if (m_pScenesStack->count() == 0) return;
    m_bSendCleanupToScene = true;
    m_pNextScene = static_cast<CCScene*>(m_pScenesStack->objectAtIndex(0));
}

CCScene* CCDirector::getSceneOnTop() const { return static_cast<CCScene*>(m_pScenesStack->lastObject()); }

void CCDirector::end() { m_bPurgeDirectorInNextLoop = true; }

void CCDirector::setNextScene()
{
    CCScene* next = m_pNextScene;
    m_pNextScene = nullptr;
    if (next == m_pRunningScene) return;
    const bool runningIsTransition = m_pRunningScene && m_pRunningScene->isTransitionScene();
    const bool nextIsTransition = next->isTransitionScene();
    CCScene* previous = m_pRunningScene;
    // A transition gives the outgoing scene its exit itself, when it finishes.
    if (previous && !nextIsTransition) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (m_bSendCleanupToScene) previous->cleanup();
    }
    // The director holds one reference on the running scene, so the new scene is retained before
    // the previous one is released.
    next->retain();
    m_pRunningScene = next;
    CC_SAFE_RELEASE(previous);
    if (!runningIsTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::purgeDirector()
{
    // Retained for the whole teardown so that releases made during it cannot destroy the director
    // before this method returns.
    retain();
    m_bPurgeDirectorInNextLoop = false;
    m_pTouchDispatcher->removeAllDelegates();
    m_pKeypadDispatcher->removeAllDelegates();
    CCScene* running = m_pRunningScene;
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // Scenes waiting under the running one hold paused schedules that retain their nodes; let them go.
    std::vector<CCScene*> waiting;
    // Each waiting scene is retained before the stack is emptied, so it survives until its own
    // cleanup.
    for (CCObject* object : m_pScenesStack->data()) {
        if (object == running) continue;
        object->retain();
        waiting.push_back(static_cast<CCScene*>(object));
    }
    m_pScenesStack->removeAllObjects();
    for (CCScene* scene : waiting) {
        scene->cleanup();
        scene->release();
    }
    CC_SAFE_RELEASE(running);
    stopAnimation();
    m_pActionManager->removeAllActions();
    m_pScheduler->unscheduleAll();
    // Unscheduling everything also removed the action manager's update, so it is scheduled again
    // and actions step if the director runs again.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    if (m_pobOpenGLView) {
        CCEGLViewProtocol* view = m_pobOpenGLView;
        m_pobOpenGLView = nullptr;
        view->end();
    }
    m_bEnded = true;
    release();
}

// --- time ---

void CCDirector::setAnimationInterval(double interval)
{
    m_dAnimationInterval = interval;
    if (CCApplication* application = CCApplication::sharedApplication()) application->setAnimationInterval(interval);
}

void CCDirector::stopAnimation() { m_bInvalid = true; }

void CCDirector::startAnimation()
{
    m_bInvalid = false;
    restartFrameClock();
}

void CCDirector::pause() { m_bPaused = true; }

void CCDirector::resume()
{
    m_bPaused = false;
    restartFrameClock();
}

float CCDirector::computeDeltaTime()
{
    const auto now = std::chrono::steady_clock::now();
    float dt = 0.0f;
    // While m_bNextDeltaTimeZero is set (it starts true), the delta is 0 and the flag is cleared,
    // so only later frames measure from m_lastUpdate.
    if (m_bNextDeltaTimeZero) m_bNextDeltaTimeZero = false;
    else dt = std::chrono::duration<float>(now - m_lastUpdate).count();
    m_lastUpdate = now;
    return dt;
}

bool CCDirector::isStageIdle() const
{
    // A pending purge, a pending scene switch or the stats display always needs a frame. A stopped
    // or paused director is otherwise idle. In all other cases, idle means no action can step and
    // the scheduler has no work apart from the action manager.
    if (m_bPurgeDirectorInNextLoop || m_pNextScene || m_bDisplayStats) return false;
    if (m_bInvalid || m_bPaused) return true;
    return !m_pActionManager->hasActionsToStep() && !m_pScheduler->hasWorkBesides(m_pActionManager);
}

float CCDirector::secondsUntilBusy() const
{
    if (!isStageIdle()) return 0;
    // Stopped or paused, nothing becomes due on its own, so the host is told to rest until woken.
    if (m_bInvalid || m_bPaused) return CCScheduler::kRestUntilWoken;
    return m_pScheduler->secondsUntilWorkBesides(m_pActionManager);
}

void CCDirector::passIdleTime(float seconds)
{
    if (!m_bInvalid && !m_bPaused) m_pScheduler->passIdleTime(seconds);
}

void CCDirector::wake()
{
    if (!m_bInvalid && !m_bPaused) m_pScheduler->deliverIdleTime();
    restartFrameClock();
}

void CCDirector::mainLoop() { mainLoop(computeDeltaTime()); }

void CCDirector::mainLoop(float dt)
{
    if (m_bPurgeDirectorInNextLoop) {
        purgeDirector();
    } else if (!m_bInvalid) {
        // Not negative (a clock step) and never a huge jump.
        step(std::clamp(dt, 0.0f, kMaxFrameDelta));
    }
    // Popped after every loop, whichever branch ran, including a stopped director or a purge.
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDirector::step(float dt)
{
    m_fDeltaTime = dt;
    if (!m_bPaused) m_pScheduler->update(dt);
    drawScene();
}

void CCDirector::drawScene()
{
    // The switch happens after the scheduler has run for this frame, so the new scene is first
    // visited in this same frame.
    if (m_pNextScene) setNextScene();
    if (m_pobOpenGLView) {
        m_pobOpenGLView->beginFrame();
        if (m_pRunningScene) m_pRunningScene->visit();
        if (m_bDisplayStats) showStats();
        m_pobOpenGLView->swapBuffers();
    }
    ++m_uTotalFrames;
}

// --- window ---

void CCDirector::setOpenGLView(CCEGLViewProtocol* view)
{
    m_pobOpenGLView = view;
    if (view) view->setTouchDelegate(m_pTouchDispatcher);
}

CCSize CCDirector::getWinSize() const { return m_pobOpenGLView ? m_pobOpenGLView->getFrameSize() : m_obWinSizeHeadless; }

CCPoint CCDirector::convertToGL(const CCPoint& viewPoint) const
{
    // Flips the y axis: with a 480-high window, view point (10, 100) becomes (10, 380).
    // convertToUI uses the same formula, so it undoes this.
    return CCPoint(viewPoint.x, getWinSize().height - viewPoint.y);
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) const
{
    return CCPoint(glPoint.x, getWinSize().height - glPoint.y);
}

// --- statistics ---

void CCDirector::showStats()
{
    ++m_uFrames;
    m_fAccumDt += m_fDeltaTime;
    if (m_pStatsDisplay) {
        // At 60 frames per second the figures refresh about every 31 frames, since 31/60 exceeds
        // 0.5. The display receives the mean frame time as accumulated time over frames, and the
        // frame rate as frames over accumulated time.
        if (m_fAccumDt > 0.5f) {
            m_pStatsDisplay->refresh(m_fAccumDt / (float)m_uFrames, (float)m_uFrames / m_fAccumDt);
            m_uFrames = 0;
            m_fAccumDt = 0;
        }
        m_pStatsDisplay->draw();
    }
    // Zeroed with or without labels, so each frame's figures start from nothing.
    render::resetRenderStats();
}

}  // namespace cocos2d
