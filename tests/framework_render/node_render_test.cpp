/*
 * Renders nodes through the RenderTest fixture, reads back pixels and checks them against values
 * worked out from positions, anchors and sizes. Images and bitmap fonts are written into the
 * fixture's resource folder with the fixtures encoders, then loaded by name through the framework.
 * The render statistics are reset before a render and read afterwards to count draws, triangles
 * and vertices. Sprites, colour layers, progress bars, bitmap-font labels, TrueType labels and the
 * statistics display are all covered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/director/CCDirector.h"
#include "framework/nodes/CCScene.h"
#include "framework/render/RenderStats.h"
#include "framework/sprites/CCLayerColor.h"
#include "framework/sprites/CCProgressTimer.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/BitmapDC.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/text/CCStatsDisplayLabels.h"
#include "framework/textures/CCTextureCache.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;
using fixtures::Pixel;

namespace {

// 20 x 10: left half red, right half blue, opaque.
std::vector<uint8_t> redBlue() {
    std::vector<uint8_t> px = fixtures::solidRgba(20, 10, 255, 0, 0, 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) {
            // Pixel (x, y) starts at byte (y·20 + x)·4. Columns 10..19 swap red for blue.
            px[(y * 20 + x) * 4] = 0;
            px[(y * 20 + x) * 4 + 2] = 255;
        }
    return px;
}

// A 10-glyph bitmap font: 'A'..'J', each 8 x 12 pixels of white on a 128 x 16 page.
std::string writeBitmapFont(const fixtures::ResourceFolder& res, bool withPage = true) {
    // The 128 × 16 page holds glyph i at x = i·10, each 8 wide with advance 9, and a 14-pixel line
    // height.
    std::string fnt = "info face=\"t\" size=12\ncommon lineHeight=14 base=12 scaleW=128 scaleH=16 pages=1\n"
                      "page id=0 file=\"glyphs.png\"\nchars count=10\n";
    for (int i = 0; i < 10; ++i)
        fnt += "char id=" + std::to_string('A' + i) + " x=" + std::to_string(i * 10) +
               " y=0 width=8 height=12 xoffset=0 yoffset=1 xadvance=9 page=0\n";
    // Kerning pulls B one pixel towards A, giving the 9 + 9 − 1 width checked later.
    fnt += "kerning first=65 second=66 amount=-1\n";
    res.write("font.fnt", fnt);
    // withPage false writes no page image, so the font file refers to a missing glyphs.png.
    if (withPage) res.write("glyphs.png", fixtures::encodePng(128, 16, fixtures::solidRgba(128, 16, 255, 255, 255, 255)));
    return "font.fnt";
}

}  // namespace

class NodeRenderTest : public fixtures::RenderTest {};

TEST_F(NodeRenderTest, SpriteDrawsItsTextureWhereItStands) {
    resources.write("rb.png", fixtures::encodePng(20, 10, redBlue()));
    CCSprite* sprite = CCSprite::create("rb.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 20);
    sprite->setPosition(CCPoint(50, 40));  // centred there: covers x 40..60, y 35..45
    render(sprite);
    // The default anchor centres the sprite, so x 40..50 is the red half and 50..60 the blue.
    // Columns 38 and row 47 lie outside and stay black.
    EXPECT_EQ(pixel(44, 40), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(56, 40), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel(38, 40), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 47), (Pixel{0, 0, 0, 255}));

    // Scaled and flipped: the blue half moves to the left.
    sprite->setScale(2);
    sprite->setFlipX(true);
    render(sprite);
    // Scale 2 spans 30..70. After the flip, x 35 falls in the blue half and x 65 in the red.
    EXPECT_EQ(pixel(35, 40)[2], 255);
    EXPECT_EQ(pixel(65, 40)[0], 255);

    // A texture rectangle shows only that part.
    sprite->setScale(1);
    sprite->setFlipX(false);
    sprite->setTextureRect(CCRect(10, 0, 10, 10));
    render(sprite);
    // The rectangle (10,0,10,10) is the blue half. Centred at 50 it spans 45..55, so 43 is black.
    EXPECT_EQ(pixel(50, 40), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel(43, 40), (Pixel{0, 0, 0, 255}));
}

TEST_F(NodeRenderTest, ColourAndOpacityTint) {
    resources.write("white.png", fixtures::encodePng(8, 8, fixtures::solidRgba(8, 8, 255, 255, 255, 255)));
    CCSprite* sprite = CCSprite::create("white.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(20, 20));
    sprite->setColor(ccc3(0, 255, 0));
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getOpacity(), 128);
    render(sprite);
    const Pixel p = pixel(20, 20);
    EXPECT_EQ(p[0], 0);
    // White tinted green, at opacity 128 over black, leaves about 128 in green and nothing in red.
    EXPECT_NEAR(p[1], 128, 2);

    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 0, 255, 255), 30, 20);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(CCPoint(100, 100));
    render(layer);
    // The layer's origin is its lower-left corner, so it covers x 100..130 and y 100..120. x 135
    // lies outside.
    EXPECT_EQ(pixel(110, 110), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(pixel(135, 110), (Pixel{0, 0, 0, 255}));
}

TEST_F(NodeRenderTest, SpriteWithoutTextureDrawsNothing) {
    EXPECT_EQ(CCSprite::create("missing.png"), nullptr);
    resources.write("bad.png", std::string("not a png at all"));
    // A file that exists but does not decode fails like a missing one.
    EXPECT_EQ(CCSprite::create("bad.png"), nullptr);

    resources.write("white.png", fixtures::encodePng(8, 8, fixtures::solidRgba(8, 8, 255, 255, 255, 255)));
    CCSprite* sprite = CCSprite::create("white.png");
    sprite->setPosition(CCPoint(20, 20));
    sprite->setTexture(nullptr);
    render::resetRenderStats();
    render(sprite);
    EXPECT_EQ(pixel(20, 20), (Pixel{0, 0, 0, 255}));
    // With a null texture nothing is drawn and no draw call is counted.
    EXPECT_EQ(render::renderStats().draws, 0u);

    // setTexture keeps the rectangle.
    resources.write("big.png", fixtures::encodePng(32, 32, fixtures::solidRgba(32, 32, 255, 255, 255, 255)));
    sprite->setTexture(CCTextureCache::sharedTextureCache()->addImage("big.png"));
    // The content size stays 8 from the old rectangle instead of becoming the new texture's 32.
    EXPECT_EQ(sprite->getContentSize().width, 8);
}

TEST_F(NodeRenderTest, ProgressBarAtHalfFillsTheLowerHalf) {
    resources.write("bar.png", fixtures::encodePng(10, 40, fixtures::solidRgba(10, 40, 255, 255, 0, 255)));
    CCSprite* sprite = CCSprite::create("bar.png");
    CCProgressTimer* bar = CCProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    bar->setType(kCCProgressTimerTypeBar);
    bar->setMidpoint(CCPoint(0, 0));
    bar->setBarChangeRate(CCPoint(0, 1));
    bar->setPercentage(50);
    // 10 × 40 centred at (100, 80): y 60..100. Midpoint (0,0) with rate (0,1) fills upward from
    // the bottom, so 50 % covers 60..80.
    bar->setPosition(CCPoint(100, 80));  // covers y 60..100
    render::resetRenderStats();
    render(bar);
    EXPECT_EQ(pixel(100, 65), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(pixel(100, 78), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(pixel(100, 82), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(100, 95), (Pixel{0, 0, 0, 255}));
    // The half bar is drawn as one quad: 2 triangles, 4 vertices.
    EXPECT_EQ(render::renderStats().triangles, 2u);
    EXPECT_EQ(render::renderStats().vertices, 4u);

    bar->setPercentage(250);
    // Percentages are clamped to 0..100.
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
}

// One sprite (at 10, 10) and a ten-glyph bitmap label (centred at 100, 100) under parent.
static void addSpriteAndTenGlyphs(const fixtures::ResourceFolder& res, CCNode* parent) {
    res.write("white.png", fixtures::encodePng(8, 8, fixtures::solidRgba(8, 8, 255, 255, 255, 255)));
    CCSprite* sprite = CCSprite::create("white.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(10, 10));
    parent->addChild(sprite);
    // The label's file name comes from writeBitmapFont, which also writes the page image the
    // glyphs need.
    CCLabelBMFont* label = CCLabelBMFont::create("ABCDEFGHIJ", writeBitmapFont(res).c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->glyphCount(), 10u);
    label->setPosition(CCPoint(100, 100));
    parent->addChild(label);
}

TEST_F(NodeRenderTest, StatisticsOfASpriteAndATenQuadBatch) {
    CCNode* root = CCNode::create();
    addSpriteAndTenGlyphs(resources, root);
    render::resetRenderStats();
    render(root);
    // The sprite is one draw of 2 triangles and 4 vertices. The 10 glyphs are one batched draw of
    // 20 triangles and 60 vertices, 6 per glyph, making 2, 22 and 64.
    EXPECT_EQ(render::renderStats().draws, 2u);
    EXPECT_EQ(render::renderStats().triangles, 22u);
    EXPECT_EQ(render::renderStats().vertices, 64u);
    // The label is 10·9 − 1 = 89 wide and centred at 100, about x 55..145. Its lines are 14 high,
    // about y 93..107.
    EXPECT_GT(litPixels(55, 93, 145, 107), 400) << "the glyphs are drawn";
}

TEST_F(NodeRenderTest, StatisticsDisplayShowsTheFrameFigures) {
    CCScene* scene = CCScene::create();
    addSpriteAndTenGlyphs(resources, scene);

    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(scene);
    director->setDisplayStats(true);
    render::resetRenderStats();
    // Each frame is given a fixed 0.2 s delta, so the display shows 0.200 s per frame and 1 / 0.2
    // = 5.0 fps.
    for (int frame = 0; frame < 3; ++frame) director->mainLoop(0.2f);
    CCStatsDisplayLabels* display = CCStatsDisplayLabels::installed();
    ASSERT_NE(display, nullptr);
    EXPECT_STREQ(display->secondsPerFrameLabel()->getString(), "0.200");
    EXPECT_STREQ(display->framesPerSecondLabel()->getString(), "5.0");
    EXPECT_STREQ(display->drawsLabel()->getString(), "d2 t22 v64");
    EXPECT_EQ(render::renderStats().draws, 0u) << "zeroed after each statistics update";
    director->setDisplayStats(false);
    // end only requests the end. The following mainLoop call carries it out, so the director is
    // left stopped for the next test.
    director->end();
    director->mainLoop(0);
}

TEST_F(NodeRenderTest, BitmapFontLayoutAndBrokenParts) {
    const std::string fnt = writeBitmapFont(resources);
    CCLabelBMFont* label = CCLabelBMFont::create("AB\nC?", fnt.c_str());
    ASSERT_NE(label, nullptr);
    // A character missing from the font is kept in the string but gets no glyph.
    EXPECT_EQ(label->glyphCount(), 3u) << "'?' is not in the font";
    EXPECT_EQ(label->getContentSize().width, 9 + 9 - 1);  // kerning A-B
    // Two lines of lineHeight 14 give 28.
    EXPECT_EQ(label->getContentSize().height, 28);
    EXPECT_STREQ(label->getString(), "AB\nC?");

    CCLabelBMFont* empty = CCLabelBMFont::create("", fnt.c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0);

    EXPECT_EQ(CCLabelBMFont::create("A", "nofont.fnt"), nullptr);

    // A page image that is missing: the label exists and draws nothing.
    fixtures::ResourceFolder other;
    // Cached font data and textures from the earlier font.fnt and glyphs.png are dropped first, so
    // the label really loads the pageless copy.
    CCLabelBMFont::purgeCachedData();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCLabelBMFont* pageless = CCLabelBMFont::create("ABC", writeBitmapFont(other, false).c_str());
    ASSERT_NE(pageless, nullptr);
    EXPECT_EQ(pageless->glyphCount(), 0u);
    // Purged again so later labels do not pick up the pageless font.
    CCLabelBMFont::purgeCachedData();
}

TEST_F(NodeRenderTest, LabelsInLatinGermanAndChinese) {
    resources.write("dejavu.ttf", fixtures::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    CCLabelTTF* german = CCLabelTTF::create("Gr\xc3\xbc\xc3\x9f" "e \xc3\x84pfel", "dejavu.ttf", 24);
    ASSERT_NE(german, nullptr);
    // The family read from the file, not its file name, becomes the face in use.
    EXPECT_EQ(BitmapDC::sharedBitmapDC().currentFace(), "DejaVu Sans") << "the file's own family is used";
    const CCSize size = german->getContentSize();
    EXPECT_GT(size.width, 80);
    EXPECT_GT(size.height, 20);
    german->setAnchorPoint(CCPointZero);
    german->setPosition(CCPoint(10, 100));
    german->setColor(ccc3(255, 0, 0));
    render(german);
    EXPECT_GT(litPixels(10, 100, 10 + int(size.width), 100 + int(size.height), 30), 100);
    // Threshold 30. Rows below 95 must stay dark: the label starts at y 100 with a zero anchor.
    EXPECT_EQ(litPixels(0, 0, kWidth, 95, 30), 0) << "nothing outside the label";
    int green = 0;
    for (int x = 10; x < 10 + int(size.width); ++x)
        for (int y = 100; y < 100 + int(size.height); ++y) green += pixel(x, y)[1];
    // With the tint 255,0,0, no glyph pixel may carry any green.
    EXPECT_EQ(green, 0) << "the colour tints the glyphs";

    CCLabelTTF* chinese = CCLabelTTF::create("\xe4\xb8\xad\xe6\x96\x87\xe6\xb8\xb8\xe6\x88\x8f", "Arial", 24);
    ASSERT_NE(chinese, nullptr);
    chinese->setAnchorPoint(CCPointZero);
    chinese->setPosition(CCPoint(10, 20));
    render(chinese);
    EXPECT_GT(chinese->getContentSize().width, 80);
    EXPECT_GT(litPixels(10, 20, 10 + int(chinese->getContentSize().width), 50, 30), 150);
}

TEST_F(NodeRenderTest, LabelContentSizes) {
    // An empty string gives a 0 × 0 content size.
    CCLabelTTF* label = CCLabelTTF::create("", "Arial", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize().height, 0);
    label->setString("one two three four five");
    const CCSize line = label->getContentSize();
    EXPECT_GT(line.width, 100);
    const float half = std::floor(line.width / 2);
    // A fixed width with height 0 makes the width exact and wraps the text onto at least two
    // lines.
    label->setDimensions(CCSize(half, 0));
    EXPECT_EQ(label->getContentSize().width, half);
    EXPECT_GE(label->getContentSize().height, 2 * line.height);
    label->setDimensions(CCSize(100, 120));
    label->setVerticalAlignment(kCCVerticalTextAlignmentBottom);
    // A nonzero height is taken as the content height, whatever the text needs.
    EXPECT_EQ(label->getContentSize().height, 120);
    // Changing dimensions and alignment leaves the string as it was.
    EXPECT_STREQ(label->getString(), "one two three four five");
}
