// A played sample reaches the mixed output: OpenAL Soft's wave-file backend writes what it mixes to a file, which is
// complete once the device closes, so each run happens in a child process that ends normally (closing the engine).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The 16-bit samples of the output file's "data" chunk (the backend writes int16 as configured below).
std::vector<int16_t> mixedSamples(const std::vector<unsigned char>& file) {
  std::vector<int16_t> samples;
  size_t at = 12;
  while (file.size() >= 12 && at + 8 <= file.size()) {
    const size_t size = le32(&file[at + 4]);
    if (std::memcmp(&file[at], "data", 4) == 0) {
      const size_t end = std::min(file.size(), at + 8 + size);
      for (size_t i = at + 8; i + 1 < end; i += 2) {
        samples.push_back(static_cast<int16_t>(file[i] | (file[i + 1] << 8)));
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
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
                                      "frequency = 44100\n[wave]\nfile = " + output + "\n");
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

  auto loud = [](const std::vector<int16_t>& samples) {
    return std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s > 1000 || s < -1000; });
  };
  const std::vector<int16_t> quietSamples = mixedSamples(quiet);
  const std::vector<int16_t> playedSamples = mixedSamples(played);
  ASSERT_FALSE(playedSamples.empty());
  EXPECT_EQ(loud(quietSamples), 0);
  // 100 ms of a square wave at 44.1 kHz stereo: thousands of loud samples, even with some of it cut off.
  EXPECT_GT(loud(playedSamples), 2000);
}

}  // namespace
