#pragma once
// A headless stage for framework tests: a 640 x 860 window, a running scene, frames stepped with explicit dt,
// and a recording application so the per-frame hook can be observed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/cocos2d.h"

namespace fwtest {

// What happened, in order, across the objects of one test.
inline std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
}

// Logs "<name>.enter", "<name>.exit" and "<name>.cleanup" around the base node's own handling.
template <typename Base>
class LifecycleLogger : public Base {
public:
    explicit LifecycleLogger(std::string name) : m_name(std::move(name)) {}
    void onEnter() override
    {
        eventLog().push_back(m_name + ".enter");
        Base::onEnter();
    }
    void onExit() override
    {
        eventLog().push_back(m_name + ".exit");
        Base::onExit();
    }
    void cleanup() override
    {
        eventLog().push_back(m_name + ".cleanup");
        Base::cleanup();
    }

protected:
    std::string m_name;
};

// A fresh, initialised, autoreleased logger of type T named name.
template <typename T>
T* createLogger(const std::string& name)
{
    T* node = new T(name);
    node->init();
    node->autorelease();
    return node;
}

class RecordingApplication : public cocos2d::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void frameUpdate(float dt) override
    {
        lastDt = dt;
        if (logFrames) eventLog().push_back("app");
    }
    float lastDt = -1;
    bool logFrames = false;
};

// A plain node with the colour and opacity interface, as the fade and tint actions and menu items need.
class TintableNode : public cocos2d::CCNode, public cocos2d::CCRGBAProtocol {
public:
    static TintableNode* create()
    {
        TintableNode* node = new TintableNode();
        node->autorelease();
        return node;
    }
    void setColor(const cocos2d::ccColor3B& color) override { m_color = color; }
    const cocos2d::ccColor3B& getColor() override { return m_color; }
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

private:
    cocos2d::ccColor3B m_color = cocos2d::ccWHITE;
    GLubyte m_opacity = 255;
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eventLog().clear();
        director = cocos2d::CCDirector::sharedDirector();
        director->setWinSize(cocos2d::CCSize(640, 860));
        scene = cocos2d::CCScene::create();
        director->runWithScene(scene);
        frame(0);  // enters the scene
    }
    void TearDown() override
    {
        director->end();
        frame(0);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        eventLog().clear();
    }
    void frame(float dt = 1.0f / 60) { director->mainLoop(dt); }
    void frames(int count, float dt = 1.0f / 60)
    {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Time passing as the application loop lets it: frames while the stage is busy; while it is idle no frames
    // until a rest runs out, and the idle time reaches the resting updates when the loop wakes. Input handed to
    // the stage next finds it as a loop that woke for that input does.
    void pass(float seconds, float dt = 1.0f / 60)
    {
        while (seconds > 1e-6f) {
            if (!director->isStageIdle()) {
                const float step = std::min(seconds, dt);
                frame(step);
                seconds -= step;
                continue;
            }
            const float step = std::min(seconds, director->secondsUntilBusy());
            director->passIdleTime(step);
            seconds -= step;
            director->wake();
            if (seconds > 1e-6f) frame(0);  // the rest ran out before the time did
        }
    }

    RecordingApplication application;
    cocos2d::CCDirector* director = nullptr;
    cocos2d::CCScene* scene = nullptr;
};

}  // namespace fwtest
