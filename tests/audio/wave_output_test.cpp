// A played sample reaches the mixed output: OpenAL Soft's wave-file backend writes what it mixes to a file, which is
// complete once the device closes, so each run happens in a child process that ends normally (closing the engine).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/SimpleAudioEngine.h"
#include "app/play_sample.h"
#include "app/sound_setting.h"
#include "tests/audio/wav_builder.h"

namespace {

using CocosDenshion::SimpleAudioEngine;

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The file's bytes from begin up to end, read as 16-bit samples.
std::vector<int16_t> rawSamples(const std::vector<unsigned char>& file, size_t begin, size_t end) {
  std::vector<int16_t> samples;
  for (size_t i = begin; i + 1 < std::min(end, file.size()); i += 2) {
    samples.push_back(static_cast<int16_t>(file[i] | (file[i + 1] << 8)));
  }
  return samples;
}

// The 16-bit samples of the output file's "data" chunk (the backend writes int16 as configured below).
std::vector<int16_t> mixedSamples(const std::vector<unsigned char>& file) {
  size_t at = 12;
  while (file.size() >= 12 && at + 8 <= file.size()) {
    const size_t size = le32(&file[at + 4]);
    if (std::memcmp(&file[at], "data", 4) == 0) return rawSamples(file, at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  return {};
}

int peak(const std::vector<int16_t>& samples) {
  int most = 0;
  for (int16_t s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
  return most;
}

long loudSamples(const std::vector<int16_t>& samples) {
  return std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s > 1000 || s < -1000; });
}

// Plays the sound once and waits until it has been mixed to its end.
bool playToTheEnd(const std::string& path) {
  const unsigned int source = SimpleAudioEngine::sharedEngine()->playEffect(path.c_str(), 0, false);
  return source != 0 && waitUntilStopped(source);
}

class WaveOutput : public ::testing::Test {
 protected:
  // Runs the body in a child process with the wave backend writing to <folder>/<name>.out.wav; returns that file.
  template <typename Body>
  std::vector<unsigned char> render(const std::string& name, Body body) {
    const std::string output = folder_ / name + ".out.wav";
    const pid_t child = fork();
    if (child == 0) {
      useOpenAlConfig(folder_.path(), "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
                                      "frequency = 44100\ndither = false\n[wave]\nfile = " + output + "\n");
      setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
      const bool ok = body();
      // A normal exit destroys the engine, which closes the device and completes the file.
      std::exit(ok ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return readBytes(output);
  }

  TempDir folder_;
};

TEST_F(WaveOutput, PlayedSampleIsMixedIntoTheOutput) {
  const std::string name = folder_ / "blip";
  writeBytes(name + ".wav", toneWav(100));

  const std::vector<unsigned char> quiet = render("quiet", [] {
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    return engine->hasOutput();
  });
  const std::vector<unsigned char> played = render("played", [&name] {
    setSoundOn(true);
    playSample(("7," + name).c_str());
    const auto& entry = g_audioEffects[name + ".wav"];
    return entry.sources.size() == 1 && waitUntilStopped(entry.sources[0].get());
  });

  const std::vector<int16_t> quietSamples = mixedSamples(quiet);
  const std::vector<int16_t> playedSamples = mixedSamples(played);
  ASSERT_FALSE(playedSamples.empty());
  EXPECT_EQ(loudSamples(quietSamples), 0);
  // 100 ms of a square wave at 44.1 kHz stereo: thousands of loud samples, even with some of it cut off.
  EXPECT_GT(loudSamples(playedSamples), 2000);
}

TEST_F(WaveOutput, VolumeScalesWhatIsHeard) {
  const std::string blip = folder_ / "blip.wav";
  writeBytes(blip, toneWav(100));
  struct Case {
    const char* name;
    float volume;
    bool setOnceTheDeviceIsOpen;
  };
  const Case cases[] = {
      {"full", 1.0f, false}, {"half", 0.5f, false}, {"half_later", 0.5f, true}, {"off", 0.0f, false}};
  int peaks[4] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> samples = mixedSamples(render(c.name, [&] {
      SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
      if (c.setOnceTheDeviceIsOpen && !engine->hasOutput()) return false;
      engine->setVolume(c.volume);
      return engine->getVolume() == c.volume && playToTheEnd(blip);
    }));
    ASSERT_FALSE(samples.empty());
    peaks[i] = peak(samples);
  }
  EXPECT_GT(peaks[0], 5000);
  EXPECT_NEAR(peaks[1] * 2, peaks[0], 4) << "half the volume, half the peak (within rounding)";
  EXPECT_EQ(peaks[2], peaks[1]);
  EXPECT_EQ(peaks[3], 0);
}

TEST_F(WaveOutput, DeviceOpensWithTheFirstSoundAndPausesInSilenceWithoutCuttingASound) {
  const std::string blip = folder_ / "blip.wav";
  writeBytes(blip, toneWav(100));
  const long once = loudSamples(mixedSamples(render("once", [&] { return playToTheEnd(blip); })));
  const std::string silence = folder_ / "silence.wav";
  WavSpec silent;
  silent.samples = squareWave16(3200, 1, 0);
  writeBytes(silence, buildWav(silent));
  const std::vector<unsigned char> file = render("twice", [&] {
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    // Asking for and setting the volume (what every scene does) opens no device.
    engine->setVolume(engine->getVolume());
    if (alcGetCurrentContext() != nullptr || engine->isOutputRunning()) return false;
    const unsigned int source = engine->playEffect(blip.c_str(), 0, false);
    if (alcGetCurrentContext() == nullptr || !engine->isOutputRunning()) return false;
    // However long a frame takes, a sound still playing keeps the device running.
    engine->update(SimpleAudioEngine::kSilenceBeforePause * 2);
    if (!engine->isOutputRunning() || !waitUntilStopped(source)) return false;
    engine->update(SimpleAudioEngine::kSilenceBeforePause * 0.75f);
    if (!engine->isOutputRunning()) return false;
    engine->update(SimpleAudioEngine::kSilenceBeforePause * 0.5f);
    if (engine->isOutputRunning()) return false;
    // The first sound after the pause is heard from its start. The silent one after it makes the mixing after
    // the resume last longer than the mixing before the pause.
    return playToTheEnd(blip) && playToTheEnd(silence) && engine->isOutputRunning();
  });
  ASSERT_GT(once, 2000);
  // OpenAL Soft's wave backend rewinds its file when the device pauses, so what is mixed after the resume is
  // written from byte 8 on, over the header and the earlier samples. A backend that keeps appending leaves both.
  const bool rewound = file.size() > 12 && std::memcmp(&file[8], "WAVE", 4) != 0;
  const long heard = loudSamples(rewound ? rawSamples(file, 8, file.size()) : mixedSamples(file));
  EXPECT_NEAR(static_cast<double>(heard), (rewound ? 1.0 : 2.0) * once, 0.01 * once);
}

}  // namespace
