/*
 * Checks how the shared text renderer picks fonts. A font file in a scratch resource folder is
 * registered under the family it declares and remembered by file name. A name that is not a
 * readable file is used as a face name, with a .ttf ending stripped, and truncated or noise-filled
 * font files still yield drawn text. The fixture's tear-down requires that none of this showed a
 * notice box and that the notice setting ends switched on.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/platform/CCFileUtils.h"
#include "framework/text/BitmapDC.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;

// A scratch resource folder holding a serif font file under a given name; font reads never show the notice.
class FontFiles : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(boxes.boxes.empty()) << "font reads never show the notice";
        EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isPopupNotify()) << "the notice setting is restored";
    }
    void writeSerifFont(const char* name) {
        res.write(name, fixtures::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    }
    fixtures::ResourceFolder res;
    test_support::BoxRecorder boxes;
    // The renderer is one shared object, so the current face and size carry over between calls,
    // which the size-0 check below relies on.
    BitmapDC& dc = BitmapDC::sharedBitmapDC();
};

TEST_F(FontFiles, AreReadOnceAndRegisteredByTheirFamily) {
    writeSerifFont("serif.ttf");
    EXPECT_TRUE(dc.setFont("serif.ttf", 20));
    EXPECT_EQ(dc.currentFace(), "DejaVu Serif");
    EXPECT_EQ(dc.currentSize(), 20);

    // Deleting the file before the next calls shows that the face is kept per file name rather
    // than read again.
    std::remove(res.file("serif.ttf").c_str());
    EXPECT_TRUE(dc.setFont("serif.ttf", 20)) << "same face and size";
    EXPECT_TRUE(dc.setFont("serif.ttf", 30)) << "the mapped family is kept; the file is not read again";
    EXPECT_EQ(dc.currentFace(), "DejaVu Serif");
    EXPECT_GT(dc.drawText("Abc", 0, 0, 0, 0, 1).width, 0);

    EXPECT_TRUE(dc.setFont("missing.ttf", 20)) << "an unreadable font file maps to its stem";
    EXPECT_EQ(dc.currentFace(), "missing");
    EXPECT_TRUE(dc.setFont("Arial", 0)) << "a face name; size 0 keeps the height";
    EXPECT_EQ(dc.currentFace(), "Arial");
    EXPECT_EQ(dc.currentSize(), 20);
}

TEST_F(FontFiles, WithoutTheTtfEndingAreReadToo) {
    writeSerifFont("SerifFace");
    EXPECT_TRUE(dc.setFont("SerifFace", 20));
    EXPECT_EQ(dc.currentFace(), "DejaVu Serif") << "a font file is used by the family it declares";
    EXPECT_TRUE(dc.setFont("NoSuchFace", 20));
    EXPECT_EQ(dc.currentFace(), "NoSuchFace") << "a name that is no file stays a face name";
}

TEST(BitmapDC, BrokenFontFilesStillRenderText) {
    fixtures::ResourceFolder res;
    const auto font = fixtures::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    ASSERT_GT(font.size(), 5000u);
    // One file holds the first 3000 bytes of a font over 5000 bytes long, the other 4000 copies of
    // one byte. setFont's result is not checked, only that drawing gives a positive width.
    res.write("cut.ttf", std::vector<uint8_t>(font.begin(), font.begin() + 3000));
    res.write("noise.ttf", std::string(4000, '\x5a'));
    BitmapDC& dc = BitmapDC::sharedBitmapDC();
    for (const char* name : {"cut.ttf", "noise.ttf"}) {
        dc.setFont(name, 18);
        EXPECT_GT(dc.drawText("Text 123", 0, 0, 0, 0, 1).width, 0) << name;
    }
}
