// Cost of one playSample call (spec parsing, the per-frame set, pruning, priority choice, a new source) against the
// least any effect play costs on OpenAL: a new source on a preloaded buffer, started with alSourcePlay. Runs on
// OpenAL Soft's null output, so no sound hardware is needed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/SimpleAudioEngine.h"
#include "app/openal_handles.h"
#include "app/play_sample.h"
#include "app/sound_setting.h"
#include "tests/audio/wav_builder.h"

namespace {

using CocosDenshion::SimpleAudioEngine;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 100;
constexpr int kCallsPerFrame = 10;
constexpr int kDistinctSamples = 20;

std::unique_ptr<TempDir> g_folder;

// Frame f, call c: priority c and one of the distinct samples, never twice in a frame; later calls of a frame can
// take the sources of earlier, lower ones, so drops, steals and plain plays all occur.
std::string specFor(int frame, int call) {
  const int sample = (frame * kCallsPerFrame + call) % kDistinctSamples;
  return std::to_string(call) + "," + *g_folder / "sample" + std::to_string(sample);
}

double playSampleRun(int& played) {
  std::vector<std::string> specs;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int call = 0; call < kCallsPerFrame; ++call) specs.push_back(specFor(frame, call));
  }
  const auto start = Clock::now();
  size_t next = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    clearSamplesThisFrame();
    for (int call = 0; call < kCallsPerFrame; ++call) playSample(specs[next++].c_str());
  }
  const auto end = Clock::now();
  for (const auto& [path, entry] : g_audioEffects) played += static_cast<int>(entry.sources.size());
  return std::chrono::duration<double>(end - start).count();
}

double directPlayRun(const AlBuffer& buffer) {
  // The same cap of five live sources, kept with the cheapest bookkeeping there is: the oldest one goes.
  std::deque<AlSource> live;
  const auto start = Clock::now();
  for (int i = 0; i < kFrames * kCallsPerFrame; ++i) {
    if (live.size() >= static_cast<size_t>(SimpleAudioEngine::kMaxLiveSources)) live.pop_front();
    AlSource source = generateAlSource();
    alSourcei(source.get(), AL_BUFFER, static_cast<ALint>(buffer.get()));
    alSourcePlay(source.get());
    live.push_back(std::move(source));
  }
  const auto end = Clock::now();
  return std::chrono::duration<double>(end - start).count();
}

void BM_PlaySampleAgainstDirectPlay(benchmark::State& state) {
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  if (!engine->hasOutput()) {
    state.SkipWithError("no OpenAL output");
    return;
  }
  setSoundOn(true);
  const std::string first = *g_folder / "sample0.wav";

  double sampleSeconds = 0;
  double directSeconds = 0;
  int played = 0;
  for (auto _ : state) {
    // Every run starts with the sounds loaded and nothing playing.
    engine->unloadAllEffects();
    for (int i = 0; i < kDistinctSamples; ++i) {
      engine->loadEffect((*g_folder / "sample" + std::to_string(i) + ".wav").c_str());
    }
    const double seconds = playSampleRun(played);
    directSeconds += directPlayRun(g_audioEffects.at(first).buffer);
    sampleSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double calls = static_cast<double>(state.iterations()) * kFrames * kCallsPerFrame;
  state.counters["ns_per_playSample"] = sampleSeconds * 1e9 / calls;
  state.counters["ns_per_alSourcePlay"] = directSeconds * 1e9 / calls;
  state.counters["ratio"] = sampleSeconds / directSeconds;
  state.counters["live_at_run_end"] = static_cast<double>(played) / static_cast<double>(state.iterations());
  engine->unloadAllEffects();
}
BENCHMARK(BM_PlaySampleAgainstDirectPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  g_folder = std::make_unique<TempDir>();
  // Before the first OpenAL call: OpenAL Soft reads its configuration once.
  useOpenAlConfig(g_folder->path(), "[general]\ndrivers = null\n");
  setenv("XDG_DATA_HOME", g_folder->path().c_str(), 1);
  for (int i = 0; i < kDistinctSamples; ++i) {
    writeBytes(*g_folder / "sample" + std::to_string(i) + ".wav", toneWav(500));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SimpleAudioEngine::sharedEngine()->unloadAllEffects();
  g_folder.reset();
  return 0;
}
