#pragma once
// A headless stage for framework tests: a 640 x 860 window, a running scene, frames stepped with explicit dt,
// and a recording application so the per-frame hook can be observed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cocos2d.h"

namespace fwtest {

// What happened, in order, across the objects of one test.
inline std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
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

    RecordingApplication application;
    cocos2d::CCDirector* director = nullptr;
    cocos2d::CCScene* scene = nullptr;
};

}  // namespace fwtest
