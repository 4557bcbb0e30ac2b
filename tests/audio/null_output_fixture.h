#pragma once
// Runs the audio engine on OpenAL Soft's null output, which mixes in real time without sound hardware. The sounds are
// written into a temporary folder, which is also the data folder root for the sound setting.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SimpleAudioEngine.h"
#include "app/play_sample.h"
#include "app/sound_setting.h"
#include "tests/audio/wav_builder.h"

using CocosDenshion::SimpleAudioEngine;

constexpr int kLongMs = 10000;  // still playing while a test runs, even on a loaded machine
constexpr int kShortMs = 10;   // finished within a few mixer periods

class EffectEngine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    useOpenAlConfig(folder_->path(), "[general]\ndrivers = null\n");
    setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    engine()->unloadAllEffects();
    folder_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(engine()->hasOutput());
    engine()->unloadAllEffects();
    clearSamplesThisFrame();
    setSoundOn(true);
  }
  void TearDown() override { engine()->unloadAllEffects(); }

  static SimpleAudioEngine* engine() { return SimpleAudioEngine::sharedEngine(); }

  // Writes <folder>/<name>.wav and returns that path.
  static std::string sound(const std::string& name, const std::vector<unsigned char>& image) {
    const std::string path = *folder_ / name + ".wav";
    writeBytes(path, image);
    return path;
  }

  static size_t liveSources() {
    size_t n = 0;
    for (const auto& [path, entry] : g_audioEffects) n += entry.sources.size();
    return n;
  }

  static std::vector<ALuint> sourcesOf(const std::string& path) {
    std::vector<ALuint> names;
    for (const AlSource& s : g_audioEffects.at(path).sources) names.push_back(s.get());
    return names;
  }

  static ALint bufferValue(const std::string& path, ALenum what) {
    ALint value = -1;
    alGetBufferi(g_audioEffects.at(path).buffer.get(), what, &value);
    return value;
  }

  static ALint state(ALuint source) {
    ALint value = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
  }

  inline static std::unique_ptr<TempDir> folder_;
};

