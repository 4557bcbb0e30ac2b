// What the bottle layer's hint search costs per frame: an idle board whose hints are off (the timers, the score
// roll and the point-bonus ageing only) against the same board with hints always on (a group search for every
// brick every frame), headless, in the same run. The "ratio" counter is hinting over idle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/ini_store.h"
#include "framework/cocos2d.h"
#include "game/LevelLayer.h"

using namespace cocos2d;

namespace {

// Five colours of equal weight: many clearable groups, so the hints are busy. Both games share the bricks and
// differ only in how soon hints show.
const char* const kBricks = R"(bricks_to_complete=60
brick(1)=brick_a
chance(1)=10
brick(2)=brick_b
chance(2)=10
brick(3)=brick_c
chance(3)=10
brick(4)=brick_d
chance(4)=10
brick(5)=brick_e
chance(5)=10
)";

std::string gameSections() {
  return std::string("[game_hints]\nhint_delay=-1\n") + kBricks + "\n[game_idle]\nhint_delay=100000\n" + kBricks;
}

constexpr int kFrames = 60;

double g_idleSecondsPerFrame = 0;

double runFrames(benchmark::State& state, const char* section) {
  IniStore& store = getIniStore();
  store.sections.clear();
  const std::string ini = gameSections();
  parseIni(ini.data(), ini.size(), store);
  CCDirector* director = CCDirector::sharedDirector();
  director->setWinSize(CCSize(640, 860));
  CCScene* scene = CCScene::create();
  LevelLayer* layer = LevelLayer::create(section, nullptr);
  layer->getRandom().setState(7);
  scene->addChild(layer);
  director->runWithScene(scene);
  director->mainLoop(0);
  double seconds = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) director->mainLoop(1.0f / 60);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    frames += kFrames;
  }
  state.SetItemsProcessed(frames);
  director->end();
  director->mainLoop(0);
  return frames ? seconds / frames : 0;
}

void BM_IdleBoardFrames(benchmark::State& state) { g_idleSecondsPerFrame = runFrames(state, "game_idle"); }

void BM_HintingBoardFrames(benchmark::State& state) {
  const double hinting = runFrames(state, "game_hints");
  if (g_idleSecondsPerFrame > 0) state.counters["ratio"] = hinting / g_idleSecondsPerFrame;
}

}  // namespace

BENCHMARK(BM_IdleBoardFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HintingBoardFrames)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
