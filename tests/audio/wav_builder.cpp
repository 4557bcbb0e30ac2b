/*
 * Builds WAV images in memory from a WavSpec, one little-endian field at a time, so tests can
 * write headers whose sizes or tags disagree with the bytes that follow. It also holds the file,
 * OpenAL configuration and source-polling helpers that the audio tests share.
 */
#include "tests/audio/wav_builder.h"

#include <AL/al.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

namespace {

// The low byte goes first, so 0x1234 is written as 0x34 then 0x12.
void put16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

// The low half goes first, giving the 4-byte little-endian form.
void put32(std::vector<unsigned char>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}

void putText(std::vector<unsigned char>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::vector<unsigned char> buildWav(const WavSpec& spec) {
  std::vector<unsigned char> fmt;
  put16(fmt, spec.formatTag);
  put16(fmt, spec.channels);
  put32(fmt, spec.sampleRate);
  // For mono 16-bit, blockAlign is 1 × 16 / 8 = 2, and the byte rate becomes 8000 × 2 = 16000.
  const uint16_t blockAlign = static_cast<uint16_t>(spec.channels * spec.bitsPerSample / 8);
  put32(fmt, spec.sampleRate * blockAlign);
  put16(fmt, blockAlign);
  put16(fmt, spec.bitsPerSample);
  // The extension size is written as given, even when it disagrees with extensionBytes. A negative
  // size keeps its 16-bit pattern, so -4 is written as 0xFFFC.
  if (spec.extensionSize) {
    put16(fmt, static_cast<uint16_t>(*spec.extensionSize));
    fmt.insert(fmt.end(), spec.extensionBytes.begin(), spec.extensionBytes.end());
  }

  std::vector<unsigned char> out;
  putText(out, "RIFF");
  // RIFF size is 4 for "WAVE", plus 8 for the fmt header, plus the fmt body, plus 8 for the data
  // header, plus the samples. With a 16-byte PCM fmt, the data id lands at 36 and the samples at
  // 44.
  put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + spec.samples.size()));
  // The form type "WAVE" and the fmt chunk id with its trailing space are written as one run.
  putText(out, "WAVEfmt ");
  put32(out, static_cast<uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  putText(out, spec.dataId);
  put32(out, spec.declaredDataSize.value_or(static_cast<uint32_t>(spec.samples.size())));
  out.insert(out.end(), spec.samples.begin(), spec.samples.end());
  return out;
}

std::vector<unsigned char> squareWave16(size_t frames, uint16_t channels, int16_t amplitude) {
  std::vector<unsigned char> out;
  out.reserve(frames * channels * 2);
  for (size_t i = 0; i < frames; ++i) {
    // The sign flips every 8 frames, so one period is 16 frames, which at 8000 Hz is 500 Hz.
    const int16_t value = (i / 8) % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude);
    for (uint16_t c = 0; c < channels; ++c) put16(out, static_cast<uint16_t>(value));
  }
  return out;
}

std::vector<unsigned char> toneWav(int milliseconds) {
  WavSpec spec;
  // Multiplying before dividing keeps short tones exact: 10 ms at 8000 Hz is 80 frames, and 100 ms
  // is 800 frames, or 1600 bytes.
  spec.samples = squareWave16(static_cast<size_t>(spec.sampleRate) * milliseconds / 1000, 1);
  return buildWav(spec);
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  test_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<unsigned char> readBytes(const std::string& path) {
  // A file that cannot be read gives an empty vector.
  const std::string bytes = test_support::readFile(path).value_or(std::string());
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void useOpenAlConfig(const std::string& folder, const std::string& text) {
  const std::string path = folder + "/alsoft.conf";
  test_support::writeFile(path, text);
  setenv("ALSOFT_CONF", path.c_str(), 1);
}

// state starts at AL_STOPPED, so a query that leaves it unwritten counts as stopped. The source is
// polled every 2 ms until the deadline.
bool waitUntilStopped(unsigned int source, int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
