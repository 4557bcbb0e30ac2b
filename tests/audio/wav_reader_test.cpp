/*
 * Tests the WAV reader. readWavPcm16 must hand out a view into the image for 16-bit PCM with one
 * or two channels and refuse every other case built here, while parseWavLayout reports the tag and
 * chunk offsets. The helpers below build WavSpecs that buildWav turns into images.
 */
#include "app/wav_reader.h"

#include <gtest/gtest.h>

#include "tests/audio/wav_builder.h"

namespace {

// Sample bytes are frames × channels × 2.
WavSpec pcm(uint16_t channels, size_t frames) {
  WavSpec spec;
  spec.channels = channels;
  spec.samples = squareWave16(frames, channels);
  return spec;
}

// Sets the tag, the bit depth and an extension size followed by that many zero bytes, or none when
// the size is negative.
WavSpec withTag(uint16_t tag, uint16_t bits, int16_t extension) {
  WavSpec spec = pcm(1, 4);
  spec.formatTag = tag;
  spec.bitsPerSample = bits;
  spec.extensionSize = extension;
  spec.extensionBytes.assign(extension > 0 ? static_cast<size_t>(extension) : 0, 0);
  return spec;
}

// The extension block of the extensible tag: valid bits, channel mask, then the sub-format GUID led by its tag.
WavSpec extensible(uint16_t subFormat, uint16_t bits) {
  WavSpec spec = withTag(0xFFFE, bits, 22);
  // Bytes 0-1 hold the valid bits and bytes 2-5 the channel mask, so the GUID and its leading tag
  // start at byte 6. Only low bytes are set, since both values fit in one byte.
  spec.extensionBytes[0] = static_cast<unsigned char>(bits);
  spec.extensionBytes[6] = static_cast<unsigned char>(subFormat);
  return spec;
}

// size is the expected byte count, and dataOffset is where the samples pointer must point inside
// the image.
struct PlayableCase {
  const char* label;
  WavSpec spec;
  uint16_t channels;
  size_t size;
  size_t dataOffset;
};

class WavPlayable : public ::testing::TestWithParam<PlayableCase> {};

// The result points into the given image rather than a copy, and it never reaches past the image's
// end.
TEST_P(WavPlayable, YieldsWholeFramesInsideTheImage) {
  const PlayableCase& c = GetParam();
  const std::vector<unsigned char> image = buildWav(c.spec);
  const std::optional<WavPcm16> pcm = readWavPcm16(image.data(), image.size());
  ASSERT_TRUE(pcm.has_value());
  EXPECT_EQ(pcm->channels, c.channels);
  EXPECT_EQ(pcm->sampleRate, c.spec.sampleRate);
  EXPECT_EQ(pcm->size, c.size);
  EXPECT_EQ(pcm->samples, image.data() + c.dataOffset);
  EXPECT_LE(pcm->samples + pcm->size, image.data() + image.size());
}

// Ten bytes are present and a stereo 16-bit frame is 4 bytes, so an all-ones declared size is cut
// to the 8 bytes of two whole frames.
PlayableCase declaredLarger() {
  WavSpec spec = pcm(2, 2);
  spec.samples.resize(10);  // two and a half stereo frames
  spec.declaredDataSize = 0xFFFFFFFFu;
  return {"declared_size_cut_to_whole_frames_present", spec, 2, 8, 44};
}

// A declared 6 of the 16 bytes is honoured as three whole mono frames.
PlayableCase declaredSmaller() {
  WavSpec spec = pcm(1, 8);
  spec.declaredDataSize = 6;
  return {"declared_size_smaller_than_file", spec, 1, 6, 44};
}

// Five mono bytes hold two whole frames, giving 4 bytes; the odd byte is dropped.
PlayableCase oddMono() {
  WavSpec spec = pcm(1, 2);
  spec.samples.push_back(0x7F);
  return {"odd_byte_dropped", spec, 1, 4, 44};
}

// The extensible fmt is 16 + 2 + 22 = 40 bytes. That puts the data id at 12 + 8 + 40 = 60 and the
// samples at 68, where the 4 mono frames give 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavPlayable,
    ::testing::Values(PlayableCase{"mono", pcm(1, 100), 1, 200, 44}, PlayableCase{"stereo", pcm(2, 100), 2, 400, 44},
                      PlayableCase{"empty_data", pcm(1, 0), 1, 0, 44}, declaredLarger(), declaredSmaller(), oddMono(),
                      PlayableCase{"extensible_pcm16", extensible(1, 16), 1, 8, 68}),
    [](const ::testing::TestParamInfo<PlayableCase>& info) { return std::string(info.param.label); });

struct SilentCase {
  const char* label;
  WavSpec spec;
};

class WavSilent : public ::testing::TestWithParam<SilentCase> {};

TEST_P(WavSilent, IsNotHandedOutAs16BitPcm) {
  const std::vector<unsigned char> image = buildWav(GetParam().spec);
  EXPECT_FALSE(readWavPcm16(image.data(), image.size()).has_value());
}

// Applies the change to a plain mono 4-frame spec.
WavSpec modified(void (*change)(WavSpec&)) {
  WavSpec spec = pcm(1, 4);
  change(spec);
  return spec;
}

// Refused: bit depths other than 16, channel counts other than 1 or 2, a zero rate, non-PCM tags
// even at 16 bits, extensible with a float sub-format or with no extension, negative or overlong
// extensions, and any chunk other than data right after fmt.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavSilent,
    ::testing::Values(
        SilentCase{"pcm_8_bit", modified([](WavSpec& s) { s.bitsPerSample = 8; })},
        SilentCase{"pcm_24_bit", modified([](WavSpec& s) { s.bitsPerSample = 24; })},
        SilentCase{"zero_channels", modified([](WavSpec& s) { s.channels = 0; })},
        SilentCase{"three_channels", modified([](WavSpec& s) { s.channels = 3; })},
        SilentCase{"zero_rate", modified([](WavSpec& s) { s.sampleRate = 0; })},
        SilentCase{"float_tag", withTag(3, 32, 0)}, SilentCase{"float_tag_16_bits", withTag(3, 16, 0)},
        SilentCase{"adpcm_tag", withTag(2, 4, 0)}, SilentCase{"extensible_float", extensible(3, 32)},
        SilentCase{"extensible_short_extension", withTag(0xFFFE, 16, 0)},
        SilentCase{"negative_extension", withTag(3, 16, -4)},
        SilentCase{"extension_past_end", modified([](WavSpec& s) {
                     s.formatTag = 3;
                     s.extensionSize = 0x7FFF;
                   })},
        SilentCase{"list_chunk_before_data", modified([](WavSpec& s) { s.dataId = "LIST"; })}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.label); });

// Plain PCM has a 16-byte fmt and no extension field, so the data id sits at 12 + 8 + 16 = 36. The
// float tag also carries the 2-byte extension size, so the id moves to 38 and the samples to 38 +
// 8 = 46.
TEST(WavLayout, DataIdStandsAt36ForPcmAndBehindTheExtensionOtherwise) {
  const std::vector<unsigned char> pcmImage = buildWav(pcm(1, 4));
  ASSERT_TRUE(parseWavLayout(pcmImage.data(), pcmImage.size()).has_value());
  EXPECT_EQ(parseWavLayout(pcmImage.data(), pcmImage.size())->dataChunkOffset, 36u);

  const std::vector<unsigned char> floatImage = buildWav(withTag(3, 32, 0));
  const std::optional<WavLayout> layout = parseWavLayout(floatImage.data(), floatImage.size());
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->formatTag, 3);
  EXPECT_EQ(layout->dataChunkOffset, 38u);
  EXPECT_EQ(layout->dataOffset, 46u);
}

// Flipping bit 0x20 changes letter case in "RIFF", "WAVE", "fmt " and "data" in turn. Each change
// must make the layout fail, so the ids are compared exactly.
TEST(WavLayout, BrokenIdsDoNotMatch) {
  for (size_t offset : {0u, 8u, 12u, 36u}) {
    std::vector<unsigned char> image = buildWav(pcm(1, 4));
    image[offset] ^= 0x20;
    EXPECT_FALSE(parseWavLayout(image.data(), image.size()).has_value()) << "offset " << offset;
  }
}

// Every prefix shorter than the 44-byte header is refused. The bare header is accepted with zero
// sample bytes, and a null pointer with size 0 is refused.
TEST(WavLayout, EveryTruncatedHeaderIsRejectedAndTheBareHeaderHasNoSamples) {
  const std::vector<unsigned char> image = buildWav(pcm(1, 4));
  for (size_t size = 0; size < 44; ++size) {
    // A copy of exactly that length, so a read past it is caught by the address sanitizer.
    const std::vector<unsigned char> prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(readWavPcm16(prefix.data(), prefix.size()).has_value()) << size;
  }
  const std::vector<unsigned char> header(image.begin(), image.begin() + 44);
  const std::optional<WavPcm16> pcm16 = readWavPcm16(header.data(), header.size());
  ASSERT_TRUE(pcm16.has_value());
  EXPECT_EQ(pcm16->size, 0u);
  EXPECT_FALSE(readWavPcm16(nullptr, 0).has_value());
}

}  // namespace
