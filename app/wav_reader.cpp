/*
 * Locates the format fields and the data chunk of a WAV image at fixed offsets, and reads
 * little-endian values only after hasBytes shows they lie inside the image. parseWavLayout only
 * finds and reports them. readWavPcm16 builds on it, accepts only 16-bit PCM with one or two
 * channels, and returns a view into the caller's image, so the image must outlive the result.
 */
#include "app/wav_reader.h"

#include <cstring>

namespace {

constexpr size_t kFormatTagOffset = 20;
constexpr size_t kChannelsOffset = 22;
constexpr size_t kSampleRateOffset = 24;
constexpr size_t kBitsPerSampleOffset = 34;
constexpr size_t kExtensionOffset = 36;  // data id for PCM, extension size for every other tag
constexpr size_t kSubFormatOffset = 44;  // extensible tag: first two bytes of the sub-format GUID
constexpr size_t kSubFormatMinExtension = 22;

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;

// Never forms offset + count, so huge values cannot wrap around: size 40, offset 38, count 4 fails
// because 4 > 40 - 38 = 2.
bool hasBytes(size_t size, size_t offset, size_t count) { return offset <= size && count <= size - offset; }

bool matches(const unsigned char* image, size_t size, size_t offset, const char* text) {
  const size_t n = std::strlen(text);
  return hasBytes(size, offset, n) && std::memcmp(image + offset, text, n) == 0;
}

// Little-endian reads; callers check that the bytes exist first.
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<WavLayout> parseWavLayout(const unsigned char* image, size_t size) {
  // 36 bytes cover every format field, and the last of them ends at byte 35.
  if (image == nullptr || !matches(image, size, 0, "RIFF") || !matches(image, size, 8, "WAVEfmt ") ||
      !hasBytes(size, 0, kExtensionOffset)) {
    return std::nullopt;
  }
  WavLayout layout;
  layout.formatTag = u16(image + kFormatTagOffset);
  layout.channels = u16(image + kChannelsOffset);
  layout.sampleRate = u32(image + kSampleRateOffset);
  layout.bitsPerSample = u16(image + kBitsPerSampleOffset);

  size_t dataId = kExtensionOffset;
  if (layout.formatTag != kTagPcm) {
    if (!hasBytes(size, kExtensionOffset, 2)) return std::nullopt;
    // Read as signed, so any value above 32767 comes out negative.
    const auto extension = static_cast<int16_t>(u16(image + kExtensionOffset));
    // A negative size would put the data id back inside the format fields.
    if (extension < 0) return std::nullopt;
    // For example, an extension size of 22 puts the data id at 36 + 2 + 22 = 60.
    dataId = kExtensionOffset + 2 + static_cast<size_t>(extension);
    if (layout.formatTag == kTagExtensible && static_cast<size_t>(extension) >= kSubFormatMinExtension &&
        hasBytes(size, kSubFormatOffset, 2)) {
      layout.subFormatTag = u16(image + kSubFormatOffset);
    }
  }
  // Needs the id and its four size bytes, so dataOffset can never pass size.
  if (!matches(image, size, dataId, "data") || !hasBytes(size, dataId + 4, 4)) return std::nullopt;
  layout.dataChunkOffset = dataId;
  layout.dataOffset = dataId + 8;
  const size_t declared = u32(image + dataId + 4);
  const size_t present = size - layout.dataOffset;
  // For example, a declared 1,000 bytes with 600 present gives 600.
  layout.dataSize = declared < present ? declared : present;
  return layout;
}

std::optional<WavPcm16> readWavPcm16(const unsigned char* image, size_t size) {
  const std::optional<WavLayout> layout = parseWavLayout(image, size);
  if (!layout) return std::nullopt;
  const bool pcm = layout->formatTag == kTagPcm ||
                   (layout->formatTag == kTagExtensible && layout->subFormatTag == kTagPcm);
  if (!pcm || layout->bitsPerSample != 16 || layout->channels < 1 || layout->channels > 2 ||
      layout->sampleRate == 0) {
    return std::nullopt;
  }
  WavPcm16 pcm16;
  pcm16.channels = layout->channels;
  pcm16.sampleRate = layout->sampleRate;
  pcm16.samples = image + layout->dataOffset;
  const size_t frame = 2u * layout->channels;
  // Drops a partial frame: stereo data (4-byte frames) of 1,003 bytes keeps 1,000.
  pcm16.size = layout->dataSize - layout->dataSize % frame;
  return pcm16;
}
