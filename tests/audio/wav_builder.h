#pragma once
// Test sounds written byte by byte, and the OpenAL configuration the audio tests run in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/foundation/test_support.h"

using test_support::TempDir;

struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t sampleRate = 8000;
  uint16_t bitsPerSample = 16;
  // Written as a signed 16-bit extension size followed by extensionBytes when set; PCM files normally have none.
  std::optional<int16_t> extensionSize;
  std::vector<unsigned char> extensionBytes;
  std::string dataId = "data";
  std::optional<uint32_t> declaredDataSize;  // default: the real sample byte count
  std::vector<unsigned char> samples;
};

std::vector<unsigned char> buildWav(const WavSpec& spec);

// Interleaved 16-bit square wave: frames * channels samples of +/- amplitude.
std::vector<unsigned char> squareWave16(size_t frames, uint16_t channels, int16_t amplitude = 12000);

// A mono 16-bit PCM file at 8 kHz lasting about the given milliseconds.
std::vector<unsigned char> toneWav(int milliseconds);

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readBytes(const std::string& path);

// Writes <folder>/alsoft.conf with the text and points ALSOFT_CONF at it. OpenAL Soft reads its configuration once per
// process, at its first call, so this must run before anything opens a device.
void useOpenAlConfig(const std::string& folder, const std::string& text);

// Polls until the source has stopped, for at most the given time; true when it did.
bool waitUntilStopped(unsigned int source, int timeoutMilliseconds = 3000);
