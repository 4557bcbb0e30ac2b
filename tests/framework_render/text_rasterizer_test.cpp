/*
 * Checks rasterizeText on a Latin face: bitmap size for empty, single-line, multi-line, wrapped
 * and boxed text, line placement by alignment, accented and fallback glyphs, and UTF-8 repair by
 * decodeUtf8 and validUtf8. Bitmaps are RGBA rows with row 0 at the top, and the tests judge ink
 * by summing the alpha byte.
 */
#include <gtest/gtest.h>

#include "framework/text/FontLibrary.h"
#include "framework/text/TextRasterizer.h"

using namespace cocos2d;

namespace {

// Sums the alpha byte over columns x0 to x1 and rows y0 to y1, with both ends exclusive. A
// negative end stands for the full width or height.
int coverage(const TextBitmap& b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = b.width;
    if (y1 < 0) y1 = b.height;
    int sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += b.rgba[(size_t(y) * b.width + x) * 4 + 3];
    return sum;
}

int firstCoveredColumn(const TextBitmap& b) {
    for (int x = 0; x < b.width; ++x)
        if (coverage(b, x, 0, x + 1, b.height) > 0) return x;
    // Returns -1 when no column holds any coverage, as for an empty bitmap.
    return -1;
}

FT_Face latin() { return FontLibrary::instance().face("DejaVu Sans"); }

}  // namespace

TEST(TextRasterizer, SizesFollowTheTextAndTheBox) {
    ASSERT_NE(latin(), nullptr);
    const TextBitmap empty = rasterizeText("", latin(), 20, {});
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);

    const TextBitmap one = rasterizeText("Hallo", latin(), 20, {});
    EXPECT_GT(one.width, 30);
    EXPECT_GT(one.height, 18);
    EXPECT_LT(one.height, 30);
    EXPECT_GT(coverage(one), 0);

    const TextBitmap two = rasterizeText("Hallo\nWelt", latin(), 20, {});
    EXPECT_EQ(two.height, 2 * one.height);

    // The first option is a width: lines wrap to it, and the bitmap takes exactly that width.
    const TextBitmap wrapped = rasterizeText("one two three four", latin(), 20, {one.width * 2, 0, 0, 0});
    EXPECT_EQ(wrapped.width, one.width * 2);
    EXPECT_GE(wrapped.height, 2 * one.height);

    const TextBitmap boxed = rasterizeText("x", latin(), 20, {100, 80, 1, 1});
    EXPECT_EQ(boxed.width, 100);
    EXPECT_EQ(boxed.height, 80);
}

TEST(TextRasterizer, AlignmentPlacesLines) {
    // The third option picks the horizontal alignment within a 200-pixel box. Left-aligned ink
    // starts near 0, centred ink near (200 − text width) / 2, and right-aligned ink near 200 minus
    // the width.
    const int left = firstCoveredColumn(rasterizeText("ab", latin(), 20, {200, 0, 0, 0}));
    const int centre = firstCoveredColumn(rasterizeText("ab", latin(), 20, {200, 0, 1, 0}));
    const int right = firstCoveredColumn(rasterizeText("ab", latin(), 20, {200, 0, 2, 0}));
    EXPECT_LT(left, 5);
    EXPECT_GT(centre, 80);
    EXPECT_LT(centre, 100);
    EXPECT_GT(right, 170);

    const TextBitmap bottom = rasterizeText("ab", latin(), 20, {50, 100, 0, 2});
    // Bottom alignment in a 100-row box leaves rows 0 to 69, the upper part, without ink.
    EXPECT_EQ(coverage(bottom, 0, 0, 50, 70), 0);
    EXPECT_GT(coverage(bottom, 0, 70, 50, 100), 0);
}

TEST(TextRasterizer, UmlautsAndChineseRender) {
    const TextBitmap a = rasterizeText("A", latin(), 32, {});
    const TextBitmap umlaut = rasterizeText("\xc3\x84", latin(), 32, {});  // Ä
    ASSERT_EQ(a.height, umlaut.height);
    // For a 40-row bitmap this compares the top 12 rows, where the dots add ink that the plain
    // capital lacks.
    const int accentRows = a.height / 4;  // the dots sit above the capital height
    EXPECT_GT(coverage(umlaut, 0, 0, umlaut.width, accentRows + 2), coverage(a, 0, 0, a.width, accentRows + 2));

    // DejaVu has no Chinese; the fallback face must supply it.
    const TextBitmap chinese = rasterizeText("\xe4\xb8\xad\xe6\x96\x87", latin(), 32, {});  // 中文
    EXPECT_GT(chinese.width, 50);
    // 32 × 32 × 255 / 8 = 32640, one eighth of a fully inked 32-pixel square.
    EXPECT_GT(coverage(chinese), 32 * 32 * 255 / 8);
}

TEST(TextRasterizer, MalformedUtf8IsReplaced) {
    const std::string bad = "a\xff\xe4\xb8";
    const std::vector<uint32_t> cps = decodeUtf8(bad);
    // Four code points: 'a', then one replacement for each of the three bytes that form no
    // complete character.
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[0], 'a');
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_GT(rasterizeText(bad, latin(), 16, {}).width, 0);
}

namespace {

struct Utf8Case {
    const char* what;
    std::string text;
    std::string valid;  // what validUtf8 makes of it
};
// gtest prints each case by its description in test output.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, MalformedBytesBecomeOneReplacementEach) {
    const std::string valid = cocos2d::validUtf8(GetParam().text);
    EXPECT_EQ(valid, GetParam().valid);
    EXPECT_EQ(cocos2d::validUtf8(valid), valid) << "the result is well-formed";
}

// Each malformed byte becomes its own replacement. Overlong forms, surrogates and values past the
// Unicode range are not decoded at all, so each of their bytes is replaced.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Text,
    ::testing::Values(Utf8Case{"ascii", "Anna", "Anna"}, Utf8Case{"two-byte", "M\xC3\xBCller", "M\xC3\xBCller"},
                      Utf8Case{"three-byte", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
                      Utf8Case{"four-byte", "\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},
                      Utf8Case{"bytes that begin nothing", "\xFF\xFEx", kR + kR + "x"},
                      Utf8Case{"stray continuation", "a\x80", "a" + kR},
                      Utf8Case{"cut at the end", "ab\xE4\xB8", "ab" + kR + kR},
                      Utf8Case{"cut by the next character", "\xE4\xB8x", kR + kR + "x"},
                      Utf8Case{"overlong slash", "\xC0\xAF", kR + kR},
                      Utf8Case{"overlong NUL", "a\xC0\x80" "b", "a" + kR + kR + "b"},
                      Utf8Case{"overlong three-byte", "\xE0\x80\xAF", kR + kR + kR},
                      Utf8Case{"surrogate", "\xED\xA0\x80", kR + kR + kR},
                      Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", kR + kR + kR + kR}));

}  // namespace
