// The effect half and the sample glue on real OpenAL sources.
#include "app/reload_registry.h"
#include "tests/audio/null_output_fixture.h"

namespace {

// One path gets one g_audioEffects entry with one buffer, and each play appends a fresh source to
// that entry in play order. The second call passes true, and the AL_LOOPING check below shows it
// does not make the source loop.
TEST_F(EffectEngine, OneBufferPerPathAndANewPlayingSourcePerPlay) {
  const std::string a = sound("a", toneWav(kLongMs));
  const unsigned int first = engine()->playEffect(a.c_str(), 0, false);
  const unsigned int second = engine()->playEffect(a.c_str(), true);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  ASSERT_EQ(g_audioEffects.size(), 1u);
  EXPECT_EQ(sourcesOf(a), (std::vector<ALuint>{first, second}));
  EXPECT_EQ(state(first), AL_PLAYING);
  ALint attached = 0;
  alGetSourcei(second, AL_BUFFER, &attached);
  EXPECT_EQ(static_cast<ALuint>(attached), g_audioEffects.at(a).buffer.get());
  // The loop flag is accepted and ignored.
  ALint looping = AL_TRUE;
  alGetSourcei(second, AL_LOOPING, &looping);
  EXPECT_EQ(looping, AL_FALSE);
}

// Expected sizes are bytes of 16-bit samples. Mono 100 ms at 8 kHz is 800 frames × 2 = 1600.
// Stereo is 300 frames × 2 channels × 2 = 1200. An 8-bit file gives an empty buffer, so its
// channel count (-1) is never checked. A declared size of 0x7FFFFFFF is cut to the 100 × 2 = 200
// bytes actually present.
TEST_F(EffectEngine, BufferHoldsWhatTheFileHoldsAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<unsigned char> image;
    ALint channels;
    ALint size;
  };
  WavSpec stereo;
  stereo.channels = 2;
  stereo.sampleRate = 22050;
  stereo.samples = squareWave16(300, 2);
  WavSpec eightBit = stereo;
  eightBit.bitsPerSample = 8;
  WavSpec truncated;
  truncated.samples = squareWave16(100, 1);
  truncated.declaredDataSize = 0x7FFFFFFFu;
  const Case cases[] = {
      {"mono", toneWav(100), 1, 1600},
      {"stereo", buildWav(stereo), 2, 1200},
      {"eight_bit", buildWav(eightBit), -1, 0},
      {"huge_declared_size", buildWav(truncated), 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = sound(c.name, c.image);
    engine()->loadEffect(path.c_str());
    ASSERT_EQ(g_audioEffects.count(path), 1u);
    EXPECT_EQ(bufferValue(path, AL_SIZE), c.size);
    if (c.size > 0) {
      EXPECT_EQ(bufferValue(path, AL_CHANNELS), c.channels);
      EXPECT_EQ(bufferValue(path, AL_BITS), 16);
    }
  }
  // The buffer takes the file's own rate of 22050, not the builder's default of 8000.
  EXPECT_EQ(bufferValue(*folder_ / "stereo.wav", AL_FREQUENCY), 22050);
}

// A missing file raises exactly one notice box and loads an empty buffer. It still returns a
// source, which stops at once but stays counted among the live sources.
TEST_F(EffectEngine, UnreadableSoundStaysSilentButTakesASource) {
  const std::string missing = *folder_ / "missing.wav";
  test_support::BoxRecorder notices;
  const unsigned int source = engine()->playEffect(missing.c_str(), 0, false);
  ASSERT_NE(source, 0u);
  ASSERT_EQ(notices.boxes.size(), 1u);
  EXPECT_EQ(notices.boxes[0].text, "Get data from file(" + missing + ") failed!");
  EXPECT_EQ(bufferValue(missing, AL_SIZE), 0);
  EXPECT_TRUE(waitUntilStopped(source));
  EXPECT_EQ(liveSources(), 1u);
}

// Five long sounds at priority 2 fill the pool. A sixth request at the same priority is refused
// with 0 and does not even load its file, while priority 3 replaces one source and keeps the count
// at five.
TEST_F(EffectEngine, FullAndNothingLowerDropsTheRequestHigherStealsTheFirstFound) {
  std::vector<ALuint> playing;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    playing.push_back(engine()->playEffect(sound(name, toneWav(kLongMs)).c_str(), 2, false));
  }
  ASSERT_EQ(liveSources(), 5u);
  const std::string f = sound("f", toneWav(kLongMs));

  EXPECT_EQ(engine()->playEffect(f.c_str(), 2, false), 0u);
  EXPECT_EQ(g_audioEffects.count(f), 0u) << "a dropped request loads nothing";
  EXPECT_EQ(liveSources(), 5u);

  const unsigned int stolen = engine()->playEffect(f.c_str(), 3, false);
  ASSERT_NE(stolen, 0u);
  // OpenAL hands a deleted name out again, so the tables tell which source went: the one of "a", first in path order.
  EXPECT_TRUE(sourcesOf(*folder_ / "a.wav").empty());
  EXPECT_EQ(sourcesOf(f), (std::vector<ALuint>{stolen}));
  for (size_t i = 1; i < playing.size(); ++i) EXPECT_EQ(state(playing[i]), AL_PLAYING);
  EXPECT_EQ(state(stolen), AL_PLAYING);
  EXPECT_EQ(liveSources(), 5u);
}

// The lowest priority present is 0, held by b and c. An equal priority 0 request is refused.
// Priority 1 takes b's source, the first of the lowest in path order, and c keeps its source.
TEST_F(EffectEngine, LowestPriorityLosesFirstAmongEquals) {
  const int priorities[] = {1, 0, 0, 2, 2};
  const char* names[] = {"a", "b", "c", "d", "e"};
  std::vector<ALuint> playing;
  for (int i = 0; i < 5; ++i) {
    playing.push_back(engine()->playEffect(sound(names[i], toneWav(kLongMs)).c_str(), priorities[i], false));
  }
  const std::string f = sound("f", toneWav(kLongMs));
  EXPECT_EQ(engine()->playEffect(f.c_str(), 0, false), 0u) << "equal priority never steals";
  ASSERT_NE(engine()->playEffect(f.c_str(), 1, false), 0u);
  EXPECT_TRUE(sourcesOf(*folder_ / "b.wav").empty());
  EXPECT_EQ(sourcesOf(*folder_ / "c.wav"), (std::vector<ALuint>{playing[2]}));
  EXPECT_EQ(liveSources(), 5u);
}

// Stopped sources are dropped before the pool is checked, so after five sounds finish, the next
// play finds a single live source, its own.
TEST_F(EffectEngine, FinishedSoundsDoNotBlockTheNext) {
  std::vector<ALuint> finished;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    finished.push_back(engine()->playEffect(sound(name, toneWav(kShortMs)).c_str(), 9, false));
  }
  for (ALuint source : finished) ASSERT_TRUE(waitUntilStopped(source));

  const unsigned int next = engine()->playEffect(sound("f", toneWav(kLongMs)).c_str(), 0, false);
  ASSERT_NE(next, 0u);
  EXPECT_EQ(liveSources(), 1u);
}

// The sources are [s0,s1,s2,s3] with priorities 0..3, and s0 and s2 are stopped. Pruning puts the
// last source into index 0, giving [s3,s1,s2]. It then reaches the stopped s2, which is now last,
// and drops it, leaving [s3,s1]. The priorities move along as [3,1].
TEST_F(EffectEngine, PruningMovesTheLastSourceIntoEachGap) {
  const std::string a = sound("a", toneWav(kLongMs));
  std::vector<ALuint> s;
  for (int priority = 0; priority < 4; ++priority) s.push_back(engine()->playEffect(a.c_str(), priority, false));
  alSourceStop(s[0]);
  alSourceStop(s[2]);

  engine()->playEffect(sound("b", toneWav(kLongMs)).c_str(), 0, false);
  EXPECT_EQ(sourcesOf(a), (std::vector<ALuint>{s[3], s[1]}));
  EXPECT_EQ(g_audioEffects.at(a).priorities, (std::vector<int>{3, 1}));
}

// Unloading deletes every source and buffer and empties the table. The file is then rewritten as
// stereo, and the next play reads it again, so the channel count is now 2.
TEST_F(EffectEngine, UnloadAllEffectsDeletesEverythingAndSoundsAreReadAgain) {
  const std::string a = sound("a", toneWav(kLongMs));
  const unsigned int source = engine()->playEffect(a.c_str(), 0, false);
  const ALuint buffer = g_audioEffects.at(a).buffer.get();
  engine()->unloadAllEffects();
  EXPECT_TRUE(g_audioEffects.empty());
  // Checked before anything new is made, since OpenAL hands deleted names out again.
  EXPECT_EQ(alIsSource(source), AL_FALSE);
  EXPECT_EQ(alIsBuffer(buffer), AL_FALSE);

  WavSpec stereo;
  stereo.channels = 2;
  stereo.samples = squareWave16(100, 2);
  sound("a", buildWav(stereo));
  ASSERT_NE(engine()->playEffect(a.c_str(), 0, false), 0u);
  EXPECT_EQ(bufferValue(a, AL_CHANNELS), 2);
}

// The spec "5,<path>" plays <path>.wav at priority 5. The repeated call in the same frame is
// ignored, and g_samplesThisFrame records the name without the extension. Once the set is cleared,
// the bare name plays again at priority 0.
TEST_F(EffectEngine, PlaySampleStartsANameOncePerFrame) {
  const std::string name = *folder_ / "bomb";
  sound("bomb", toneWav(kLongMs));
  const std::string spec = "5," + name;
  playSample(spec.c_str());
  playSample(spec.c_str());
  ASSERT_EQ(g_audioEffects.count(name + ".wav"), 1u);
  EXPECT_EQ(g_audioEffects.at(name + ".wav").priorities, (std::vector<int>{5}));
  EXPECT_EQ(g_samplesThisFrame, (std::set<std::string>{name}));

  clearSamplesThisFrame();
  playSample(name.c_str());
  EXPECT_EQ(g_audioEffects.at(name + ".wav").priorities, (std::vector<int>{5, 0}));
}

// An empty name after the comma plays nothing. With sound switched off, a valid spec plays nothing
// either, and the name is not recorded.
TEST_F(EffectEngine, PlaySampleWithEmptyNameOrSoundOffDoesNothing) {
  const std::string name = *folder_ / "click";
  sound("click", toneWav(kShortMs));
  playSample("4,");
  EXPECT_TRUE(g_audioEffects.empty());
  EXPECT_TRUE(g_samplesThisFrame.empty());

  setSoundOn(false);
  playSample(("1," + name).c_str());
  EXPECT_TRUE(g_audioEffects.empty());
  EXPECT_TRUE(g_samplesThisFrame.empty());
}

TEST_F(EffectEngine, ReloadingTheConfigurationDropsEveryLoadedSound) {
  const std::string a = sound("a", toneWav(kLongMs));
  ASSERT_NE(engine()->playEffect(a.c_str(), 0, false), 0u);
  // reloadAll, from the reload registry, empties the effect table.
  reloadAll();
  EXPECT_TRUE(g_audioEffects.empty());
}

}  // namespace
