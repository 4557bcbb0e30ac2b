// Where the label rasteriser breaks lines, with the fonts the game ships: punctuation stays with its neighbour.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/CCFileUtils.h"
#include "framework/text/FontFamilyName.h"
#include "framework/text/FontLibrary.h"
#include "framework/text/TextRasterizer.h"

using namespace cocos2d;

namespace {

// A font of the game's resource archive, registered as the game's label fonts are.
FT_Face archiveFont(const char* name) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(
        CCFileUtils::sharedFileUtils()->getFileDataFromZip(RESOURCE_ARCHIVE, name, &size));
    if (!bytes) return nullptr;
    const std::string family = getFontFamilyName(bytes.get(), size);
    FontLibrary::instance().registerMemoryFont(family, std::vector<uint8_t>(bytes.get(), bytes.get() + size));
    return FontLibrary::instance().face(family);
}

FT_Face chineseFont() { return archiveFont("droid_fallback.ttf"); }
FT_Face latinFont() { return archiveFont("scifly.ttf"); }

constexpr int kSize = 20;

int widthOf(FT_Face face, const std::string& text) { return rasterizeText(text, face, kSize, {}).width; }

struct BreakCase {
    const char* what;
    bool chinese;            // droid_fallback.ttf, else scifly.ttf
    std::string text;
    std::string firstLine;   // the box is as wide as this text, so the break falls right after it
    std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

class LineBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreak, PunctuationMovesWithItsNeighbour) {
    const BreakCase& c = GetParam();
    FT_Face face = c.chinese ? chineseFont() : latinFont();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(wrapTextLines(c.text, face, kSize, widthOf(face, c.firstLine)), c.lines);
}

// 一二三四五六 are six characters of one width, and the full-width marks are as wide in the Chinese font.
INSTANTIATE_TEST_SUITE_P(
    Marks, LineBreak,
    ::testing::Values(
        BreakCase{"comma", true, "一二三四，五六", "一二三四", {"一二三", "四，五六"}},
        BreakCase{"full stop", true, "一二三四。五六", "一二三四", {"一二三", "四。五六"}},
        BreakCase{"enumeration comma", true, "一二三四、五六", "一二三四", {"一二三", "四、五六"}},
        BreakCase{"closing bracket", true, "一二三四）五六", "一二三四", {"一二三", "四）五六"}},
        BreakCase{"closing quote after a stop", true, "一二三四。」五", "一二三四", {"一二三", "四。」五"}},
        BreakCase{"ASCII comma", true, "一二三四,五六", "一二三四", {"一二三", "四,五六"}},
        BreakCase{"ASCII full stop", true, "一二三四.五六", "一二三四", {"一二三", "四.五六"}},
        BreakCase{"ASCII closing bracket", true, "一二三四)五六", "一二三四", {"一二三", "四)五六"}},
        BreakCase{"opening bracket", true, "一二三（四五六", "一二三（", {"一二三", "（四五六"}},
        BreakCase{"opening quote", true, "一二三「四五六", "一二三「", {"一二三", "「四五六"}},
        BreakCase{"ASCII opening bracket", true, "一二三(四五六", "一二三(", {"一二三", "(四五六"}},
        BreakCase{"a break elsewhere stays", true, "一二三四五，六", "一二三四", {"一二三四", "五，六"}},
        BreakCase{"Latin words wrap at spaces", false, "Swap bricks, clear (groups).", "Swap bricks,",
                  {"Swap bricks,", "clear", "(groups)."}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A line that offers nothing but places the punctuation forbids still takes a character: no endless loop and
// no lost character, however narrow the box.
TEST(LineBreakOfPunctuationOnly, EveryCharacterLandsOnALine) {
    FT_Face face = chineseFont();
    ASSERT_NE(face, nullptr);
    const std::string text = "，。、；：！？）」』】（「『【";
    for (const int width : {1, widthOf(face, "，"), widthOf(face, "，。")}) {
        const std::vector<std::string> lines = wrapTextLines(text, face, kSize, width);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty()) << "width " << width;
            joined += line;
        }
        EXPECT_EQ(joined, text) << "width " << width;
        EXPECT_LE(lines.size(), 15u) << "width " << width;
    }
}

}  // namespace
