#pragma once
// Reads the sound effects' WAV images: a fixed header layout ("RIFF", "WAVEfmt " at 8, the format fields at 20..35,
// then the "data" chunk at 36, or behind the extension block for tags other than PCM). Nothing else may stand
// between the format fields and the data chunk. Pure byte work, no OpenAL, so it can be fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <optional>

// What the header says, with the data chunk located inside the image.
struct WavLayout {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint16_t subFormatTag = 0;  // for the extensible tag (0xFFFE): the real tag from the sub-format, else 0
  size_t dataChunkOffset = 0; // where the "data" id stands
  size_t dataOffset = 0;      // first sample byte
  size_t dataSize = 0;        // declared size, cut to the bytes the image really holds
};

// Samples ready for OpenAL: 16-bit little-endian PCM, one or two channels, whole frames only.
struct WavPcm16 {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  const unsigned char* samples = nullptr;  // points into the image handed in
  size_t size = 0;                         // bytes, a multiple of 2 * channels
};

// The layout, or nothing when the image does not match it (too short for a field it needs, wrong ids, a negative
// extension size, no "data" id where it must be).
std::optional<WavLayout> parseWavLayout(const unsigned char* image, size_t size);

// The playable samples, or nothing when the image does not match the layout or does not hold 16-bit PCM with one or
// two channels at a non-zero rate (8-bit, 24-bit or float data would be noise if handed over as 16-bit).
std::optional<WavPcm16> readWavPcm16(const unsigned char* image, size_t size);
