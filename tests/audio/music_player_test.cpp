// The music half on real OpenAL sources.
#include <chrono>
#include <thread>

#include "tests/audio/null_output_fixture.h"

namespace {

// Reuses the null-output setup of EffectEngine. TearDown ends the music before the effects are
// unloaded, because the engine is shared by every test.
class MusicPlayback : public EffectEngine {
 protected:
  void TearDown() override {
    engine()->end();
    EffectEngine::TearDown();
  }
  static MusicPlayer& music() { return SimpleAudioEngine::sharedMusic(); }
};

// Polls every 2 ms and returns false once the deadline passes with music still playing.
bool waitUntilMusicEnds(int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// With no music opened, every call returns without effect, and so does a second end().
TEST_F(MusicPlayback, EveryOperationIsSafeWithNothingOpen) {
  engine()->pauseBackgroundMusic();
  engine()->resumeBackgroundMusic();
  engine()->rewindBackgroundMusic();
  engine()->stopBackgroundMusic(false);
  engine()->stopBackgroundMusic(true);
  engine()->end();
  engine()->end();
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  EXPECT_FALSE(music().isOpen());
}

// The open piece's soundId equals musicId of its path. stopBackgroundMusic(false) keeps the file
// open, so rewinding starts it again, while stop(true) and end() close it.
TEST_F(MusicPlayback, PauseResumeStopRewindAndClose) {
  const std::string path = sound("theme", toneWav(kLongMs));
  engine()->playBackgroundMusic(path.c_str(), true);
  ASSERT_TRUE(engine()->isBackgroundMusicPlaying());
  EXPECT_EQ(music().soundId(), SimpleAudioEngine::musicId(path.c_str()));
  EXPECT_FALSE(engine()->willPlayBackgroundMusic());

  engine()->pauseBackgroundMusic();
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  engine()->resumeBackgroundMusic();
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());

  engine()->stopBackgroundMusic(false);
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  EXPECT_TRUE(music().isOpen());
  engine()->rewindBackgroundMusic();
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());

  engine()->stopBackgroundMusic(true);
  EXPECT_FALSE(music().isOpen());

  engine()->playBackgroundMusic(path.c_str(), false);
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  engine()->end();
  EXPECT_FALSE(music().isOpen());
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
}

// The once-only play must finish within 3 s. The looping play is checked every 5 ms for 20 × 10 =
// 200 ms, which is many lengths of the piece.
TEST_F(MusicPlayback, PlayOnceEndsAndEndlessKeepsGoing) {
  const std::string shortPiece = sound("jingle", toneWav(kShortMs));
  engine()->playBackgroundMusic(shortPiece.c_str(), false);
  EXPECT_TRUE(waitUntilMusicEnds(3000));

  engine()->playBackgroundMusic(shortPiece.c_str(), true);
  // Several times the piece's length: a looping source is still playing.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 * kShortMs);
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(engine()->isBackgroundMusicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// An 8-bit file is not opened, so nothing plays.
TEST_F(MusicPlayback, FileThatIsNotPcm16LeavesThePlayerClosed) {
  WavSpec eightBit;
  eightBit.bitsPerSample = 8;
  eightBit.samples.assign(800, 0x80);
  engine()->playBackgroundMusic(sound("old", buildWav(eightBit)).c_str(), true);
  EXPECT_FALSE(music().isOpen());
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
}

// Only the overall volume is stored; both per-half setters leave their getters at 1.0. The last
// line restores full volume for later tests on the shared engine.
TEST_F(MusicPlayback, OnlyTheOverallVolumeChanges) {
  engine()->setVolume(0.25f);
  engine()->setEffectsVolume(0.5f);
  engine()->setBackgroundMusicVolume(0.5f);
  EXPECT_EQ(engine()->getVolume(), 0.25f);
  EXPECT_EQ(engine()->getEffectsVolume(), 1.0f);
  EXPECT_EQ(engine()->getBackgroundMusicVolume(), 1.0f);
  engine()->setVolume(1.0f);
}

}  // namespace
