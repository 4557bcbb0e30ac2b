// Without any audio device (the usual case on servers and CI) the engine stays silent and safe.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "app/SimpleAudioEngine.h"
#include "app/play_sample.h"
#include "app/sound_setting.h"
#include "tests/audio/wav_builder.h"

namespace {

using CocosDenshion::SimpleAudioEngine;

class NoAudioDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    // A backend list naming nothing that exists: OpenAL Soft opens no device at all.
    useOpenAlConfig(folder_->path(), "[general]\ndrivers = no-such-backend\n");
    setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
  }
  static void TearDownTestSuite() { folder_.reset(); }
  inline static std::unique_ptr<TempDir> folder_;
};

TEST_F(NoAudioDevice, EffectsAndMusicDoNothing) {
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  EXPECT_FALSE(engine->hasOutput());
  const std::string path = *folder_ / "a.wav";
  writeBytes(path, toneWav(50));

  EXPECT_EQ(engine->playEffect(path.c_str(), 5, false), 0u);
  engine->loadEffect(path.c_str());
  EXPECT_TRUE(g_audioEffects.empty());

  setSoundOn(true);
  playSample((*folder_ / "a").c_str());
  EXPECT_TRUE(g_audioEffects.empty());

  engine->playBackgroundMusic(path.c_str(), true);
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  engine->pauseBackgroundMusic();
  engine->resumeBackgroundMusic();
  engine->rewindBackgroundMusic();
  engine->stopBackgroundMusic(true);
  engine->unloadAllEffects();
  engine->end();
}

}  // namespace
