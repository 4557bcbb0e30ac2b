/*
 * Tests decodeImage on PNG and JPEG data that the fixtures encode in memory. Decoded PNG pixels
 * must come out premultiplied and top row first, and decoded JPEG pixels must come out opaque
 * RGBA. Malformed, damaged and truncated inputs must be refused, with an error text and an empty
 * pixel buffer. Any truncation that still decodes must give a buffer of exactly width × height × 4
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/textures/ImageDecoder.h"
#include "tests/framework_render/image_fixtures.h"

using namespace cocos2d;

TEST(ImageDecoder, PngIsPremultiplied) {
    std::vector<uint8_t> px = fixtures::solidRgba(3, 2, 200, 100, 50, 128);
    px[0] = 10;  // top-left pixel differs, to pin the row order
    const auto png = fixtures::encodePng(3, 2, px);
    DecodedImage img;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), img));
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_TRUE(img.hasAlpha);
    ASSERT_EQ(img.rgba.size(), 24u);
    // Premultiplication rounds as (c·a + 127) / 255. For the changed red of 10 at alpha 128: (1280
    // + 127) / 255 = 5. Index 0 holding this value proves the first source row stays the first
    // decoded row.
    EXPECT_EQ(img.rgba[0], (10 * 128 + 127) / 255);
    // The second pixel keeps the fill colour: (200·128 + 127) / 255 = 100.
    EXPECT_EQ(img.rgba[4], (200 * 128 + 127) / 255);
    EXPECT_EQ(img.rgba[5], (100 * 128 + 127) / 255);
    // Alpha itself is not scaled.
    EXPECT_EQ(img.rgba[7], 128);
}

TEST(ImageDecoder, JpegIsOpaqueRgba) {
    std::vector<uint8_t> rgb(8 * 8 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250;
    const auto jpg = fixtures::encodeJpeg(8, 8, rgb);
    DecodedImage img;
    ASSERT_TRUE(decodeImage(jpg.data(), jpg.size(), img));
    EXPECT_EQ(img.width, 8);
    EXPECT_FALSE(img.hasAlpha);
    // JPEG is lossy, so the test allows a margin around the encoded 250/0/0 instead of exact
    // values.
    EXPECT_GT(img.rgba[0], 230);
    EXPECT_LT(img.rgba[1], 25);
    // JPEG carries no alpha, so the decoder fills it with 255.
    EXPECT_EQ(img.rgba[3], 255);
}

TEST(ImageDecoder, BadInputIsRefused) {
    const auto png = fixtures::encodePng(4, 4, fixtures::solidRgba(4, 4, 1, 2, 3, 255));
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    const auto jpg = fixtures::encodeJpeg(16, 16, rgb);

    std::vector<uint8_t> huge = png;  // IHDR width at offset 16: 100000 x 4
    // Writes 0x000186A0 = 100000 as the width, as the earlier comment states. The rest of the file
    // is unchanged, so only the size limit can refuse it.
    huge[16] = 0; huge[17] = 1; huge[18] = 0x86; huge[19] = 0xA0;
    std::vector<uint8_t> flipped = png;
    // Inverts one byte in the middle of the file, which damages the compressed data or a chunk
    // checksum past the header.
    flipped[png.size() / 2] ^= 0xFF;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"absurd png dimensions", huge},
        {"damaged png data", flipped},
        {"jpeg marker only", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 3)},
        {"truncated jpeg header", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 30)},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), img, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A failed decode must leave the output empty even though the header may have been read.
        EXPECT_TRUE(img.rgba.empty()) << c.name;
    }
}

TEST(ImageDecoder, EveryTruncationIsSafe) {
    const auto png = fixtures::encodePng(5, 5, fixtures::solidRgba(5, 5, 9, 9, 9, 200));
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    const auto jpg = fixtures::encodeJpeg(16, 16, rgb);
    for (const auto* file : {&png, &jpg}) {
        for (size_t n = 0; n < file->size(); ++n) {
            std::vector<uint8_t> part(file->begin(), file->begin() + n);  // own buffer, so ASan sees overreads
            DecodedImage img;
            // Most prefixes fail. The check only covers those that succeed, whose buffer must
            // match the dimensions they report.
            if (decodeImage(part.data(), part.size(), img)) {
                EXPECT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4);
            }
        }
    }
}
