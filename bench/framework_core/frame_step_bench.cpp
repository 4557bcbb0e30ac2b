// Cost of one headless frame step (scheduler, action manager, 1,000 nodes each running a move) against a plain
// loop that moves the same 1,000 nodes by the same amount. The ratio is the price of the action machinery.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "framework/cocos2d.h"

USING_NS_CC;

namespace {

using Clock = std::chrono::steady_clock;

// 1,000 nodes on a grid 40 cells wide with 16-point cells: node 999 sits at (624, 384).
constexpr int kNodes = 1000;
constexpr int kFramesPerRun = 100;
// Each measured run is 100 steps of 1/60 s, about 1.67 s of game time.
constexpr float kDt = 1.0f / 60;

struct Stage {
    CCScene* scene = nullptr;
    std::vector<CCNode*> nodes;

    // Sets a 640 by 860 window size, runs an empty scene and steps once at zero time before the
    // nodes are added. The nodes stay in the scene for the whole benchmark, and both runs move the
    // same ones.
    Stage()
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setWinSize(CCSize(640, 860));
        scene = CCScene::create();
        director->runWithScene(scene);
        director->mainLoop(0);
        for (int i = 0; i < kNodes; ++i) {
            CCNode* node = CCNode::create();
            node->setPosition(ccp((float)(i % 40) * 16, (float)(i / 40) * 16));
            scene->addChild(node);
            nodes.push_back(node);
        }
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    ~Stage()
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->end();
        director->mainLoop(0);
    }
};

double actionFrames(Stage& stage)
{
    for (CCNode* node : stage.nodes) {
        // A move of (32000, 16000) over 1000 s is a velocity of (32, 16) per second, the same one
        // plainFrames uses. The 101 steps of a run cover under 2 s, so no action finishes during a
        // run.
        node->runAction(CCMoveBy::create(1000.0f, ccp(32000, 16000)));
    }
    CCDirector* director = CCDirector::sharedDirector();
    director->mainLoop(kDt);  // the first step only starts each action's clock
    const auto start = Clock::now();
    for (int frame = 0; frame < kFramesPerRun; ++frame) director->mainLoop(kDt);
    const auto end = Clock::now();
    // The nodes keep their positions, so the next run's actions and the plain loop start from
    // wherever this run left them.
    for (CCNode* node : stage.nodes) node->stopAllActions();
    return std::chrono::duration<double>(end - start).count();
}

double plainFrames(Stage& stage)
{
    const CCPoint velocity(32, 16);
    const auto start = Clock::now();
    for (int frame = 0; frame < kFramesPerRun; ++frame) {
        // Each frame moves a node by (32, 16) times 1/60, about (0.53, 0.27).
        for (CCNode* node : stage.nodes) node->setPosition(node->getPosition() + velocity * kDt);
    }
    const auto end = Clock::now();
    // Reading one position keeps the optimizer from dropping the loop.
    benchmark::DoNotOptimize(stage.nodes.front()->getPosition());
    return std::chrono::duration<double>(end - start).count();
}

void BM_FrameStepWithActionsAgainstPlainLoop(benchmark::State& state)
{
    Stage stage;
    double actionSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const double seconds = actionFrames(stage);
        plainSeconds += plainFrames(stage);
        actionSeconds += seconds;
        // The reported time is per frame step: a run of 100 steps that takes 5 ms reports 50 us.
        state.SetIterationTime(seconds / kFramesPerRun);
    }
    // Each counter divides the summed seconds by every frame of every iteration. The ratio gives
    // the action step's cost in units of the plain loop.
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRun;
    state.counters["us_per_frame_step"] = actionSeconds * 1e6 / frames;
    state.counters["us_per_plain_loop"] = plainSeconds * 1e6 / frames;
    state.counters["ratio"] = actionSeconds / plainSeconds;
}
BENCHMARK(BM_FrameStepWithActionsAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
