/*
 * Exercises the text bitmap-font parser through a small wrapper. One well-formed file has quoted
 * and unquoted values, CRLF line ends, two pages, three glyphs and one kerning pair. Files are
 * refused outright when empty, without a common line or without a page. In another file each bad
 * line is dropped while the rest is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/text/FntParser.h"

using namespace cocos2d;

namespace {
// Forwards pointer and length, so the text needs no terminating NUL; error may be null.
bool parse(const std::string& text, FntFont& font, std::string* error = nullptr) {
    return parseFnt(text.data(), text.size(), font, error);
}
}  // namespace

TEST(FntParser, ReadsAngelCodeText) {
    const std::string text =
        "info face=\"Play Time\" size=40 bold=0 italic=0 charset=\"\" unicode=1\r\n"
        "common lineHeight=44 base=36 scaleW=256 scaleH=256 pages=2 packed=0\r\n"
        "page id=0 file=\"play time_0.png\"\r\n"
        "page id=1 file=play_1.png\r\n"
        "chars count=3\r\n"
        "char id=65   x=10 y=20 width=18 height=30 xoffset=-1 yoffset=6 xadvance=17 page=0 chnl=15\r\n"
        "char id=252  x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5 page=1\r\n"
        "char id=20013 x=0 y=0 width=40 height=40 xoffset=0 yoffset=0 xadvance=40 page=1\r\n"
        "kernings count=1\r\n"
        "kerning first=65 second=252 amount=-2\r\n";
    FntFont font;
    ASSERT_TRUE(parse(text, font));
    EXPECT_EQ(font.lineHeight, 44);
    EXPECT_EQ(font.base, 36);
    ASSERT_EQ(font.pages.size(), 2u);
    EXPECT_EQ(font.pages[0], "play time_0.png");
    EXPECT_EQ(font.pages[1], "play_1.png");
    ASSERT_EQ(font.glyphs.size(), 3u);
    const FntGlyph& a = font.glyphs.at(65);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.height, 30);
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.xAdvance, 17);
    EXPECT_EQ(font.glyphs.at(20013).page, 1);
    // Kerning is directional: only the pair in its declared order has an amount, and the reverse
    // reads 0.
    EXPECT_EQ(font.kerningBetween(65, 252), -2);
    EXPECT_EQ(font.kerningBetween(252, 65), 0);
}

TEST(FntParser, BadLinesAreSkippedBadFilesRefused) {
    FntFont font;
    std::string error;
    EXPECT_FALSE(parse("", font, &error));
    EXPECT_FALSE(parse("page id=0 file=\"a.png\"\n", font, &error)) << "no common line";
    EXPECT_FALSE(parse("common lineHeight=10 base=8\n", font, &error)) << "no page";
    EXPECT_FALSE(error.empty());

    // Of these lines only one page and glyph 67 survive. A negative page id, a code point past the
    // Unicode range, a negative id, a negative width, a char without an id and a kerning without
    // its second value are each dropped.
    const std::string text =
        "common lineHeight=10 base=8\n"
        "page id=0 file=\"a.png\"\n"
        "page id=-3 file=\"neg.png\"\n"
        "char id=1114112 x=0 y=0 width=1 height=1 xadvance=1\n"  // beyond Unicode
        "char id=-5 x=0 y=0 width=1 height=1\n"
        "char id=66 x=0 y=0 width=-4 height=1\n"
        "char x=1\n"
        "char id=67 x=99999999999999999999 y=0 width=1 height=1 xadvance=2\n"
        "garbage line with \"unterminated quote\n"
        "kerning first=66 second=\n";
    ASSERT_TRUE(parse(text, font));
    EXPECT_EQ(font.pages.size(), 1u);
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.glyphs.at(67).x, 0) << "a huge value counts as absent";
    EXPECT_TRUE(font.kerning.empty());
}
