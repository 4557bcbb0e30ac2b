// The menu logic that needs no window: colours, transition values, the scene layout, menu sections, the
// built-in functions and the registry of named menu functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/menu_function.h"
#include "menu/builtin_functions.h"
#include "menu/colors.h"
#include "menu/menu_section.h"
#include "menu/scene_layout.h"
#include "menu/transition_value.h"
#include "menu_test_support.h"

using cocos2d::ccColor3B;
using cocos2d::ccc3;

namespace {

// ---------------------------------------------------------------- colours

struct ColorCase {
  // Colour list as an ini value; may be null.
  const char* text;
  // Capacity handed to parseColors.
  int max;
  // The count parseColors must return.
  int expectedCount;
  // Expected first colours; only this many entries are checked.
  std::vector<ccColor3B> colours;
  // Expected alphas for the same entries.
  std::vector<int> alphas;
};
// Names each case by its text, printing null as "(null)".
void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << (c.text ? c.text : "(null)") << '"'; }

class ParseColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColors, ReadsTheListIntoColoursAndAlphas) {
  const ColorCase& c = GetParam();
  // Filled with marker values, so any entry that parseColors fails to write shows up as 1,2,3 and
  // alpha 7.
  std::vector<ccColor3B> colours(64, ccc3(1, 2, 3));
  std::vector<GLubyte> alphas(64, 7);
  ASSERT_EQ(parseColors(c.text, colours.data(), alphas.data(), c.max), c.expectedCount);
  for (size_t i = 0; i < c.colours.size(); ++i) {
    EXPECT_EQ(colours[i].r, c.colours[i].r) << i;
    EXPECT_EQ(colours[i].g, c.colours[i].g) << i;
    EXPECT_EQ(colours[i].b, c.colours[i].b) << i;
    EXPECT_EQ(alphas[i], c.alphas[i]) << i;
  }
}

// Sixty "fff," tokens; with room for 64, the expected count is 50, so parsing stops at 50 even
// below max.
const std::string k60Whites = [] {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "fff,";
  return s;
}();

// Three or four digits double each digit (c to cc = 204, alpha 8 to 0x88 = 136), six and eight
// digits are read as bytes, empty tokens are skipped, parsing stops at max, non-hex digits read as
// 0, other lengths give white, and null, empty or max 0 give a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseColors,
    ::testing::Values(
        ColorCase{"ccc,fff", 3, 2, {ccc3(204, 204, 204), ccc3(255, 255, 255)}, {255, 255}},
        ColorCase{"0008", 3, 1, {ccc3(0, 0, 0)}, {136}},
        ColorCase{"4a4", 1, 1, {ccc3(68, 170, 68)}, {255}},
        ColorCase{"80ff80", 1, 1, {ccc3(128, 255, 128)}, {255}},
        ColorCase{"FFA0c080", 1, 1, {ccc3(255, 160, 192)}, {128}},
        ColorCase{",,f00,,", 3, 1, {ccc3(255, 0, 0)}, {255}},
        ColorCase{"f00,0f0,00f,fff", 3, 3, {ccc3(255, 0, 0), ccc3(0, 255, 0), ccc3(0, 0, 255)}, {255, 255, 255}},
        ColorCase{"zzz", 1, 1, {ccc3(0, 0, 0)}, {255}},
        ColorCase{"12345,f00", 2, 2, {ccc3(255, 255, 255), ccc3(255, 0, 0)}, {255, 255}},
        ColorCase{"ff", 1, 1, {ccc3(255, 255, 255)}, {255}},
        ColorCase{"", 3, 0, {}, {}},
        ColorCase{nullptr, 3, 0, {}, {}},
        ColorCase{"fff", 0, 0, {}, {}},
        ColorCase{k60Whites.c_str(), 64, 50, {ccc3(255, 255, 255)}, {255}}));

// Non-hex characters read as 0, so hexDigitValue cannot tell '0' from a bad digit.
TEST(HexDigitValue, MapsHexDigitsAndNothingElse) {
  const std::string digits = "0123456789abcdefABCDEF";
  const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
  for (const char other : {'g', 'G', ' ', '-', '\0', '\xff'}) EXPECT_EQ(hexDigitValue(other), 0) << int(other);
}

// ---------------------------------------------------------------- transition values

struct TransitionCase {
  // Transition text, possibly null.
  const char* value;
  // Expected name before the first comma.
  std::string name;
  // Expected duration; the default is 1.0 when no duration is given.
  float duration;
  // True when a parameter comma was found.
  bool hasParam;
  std::string paramText;
  // Parameter as an int, clamped to int range.
  int param;
};
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << '"' << (c.value ? c.value : "(null)") << '"'; }

class ParseTransitionValue : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(ParseTransitionValue, SplitsNameDurationAndParameter) {
  const TransitionCase& c = GetParam();
  const TransitionValue v = parseTransitionValue(c.value);
  EXPECT_EQ(v.name, c.name);
  EXPECT_FLOAT_EQ(v.duration, c.duration);
  EXPECT_EQ(v.hasParam, c.hasParam);
  EXPECT_EQ(v.paramText, c.paramText);
  EXPECT_EQ(v.param, c.param);
}

// A 110-character name plus ",2": the name is cut to 103 characters and the duration stays at the
// default 1.0.
const std::string kLongName = std::string(110, 'n') + ",2";

INSTANTIATE_TEST_SUITE_P(
    Values, ParseTransitionValue,
    ::testing::Values(
        TransitionCase{"fade,0.5,fff", "fade", 0.5f, true, "fff", 0},
        TransitionCase{"fade,2", "fade", 2.0f, false, "", 0},
        TransitionCase{"flip_x,1,1", "flip_x", 1.0f, true, "1", 1},
        TransitionCase{"cross_fade,1.0", "cross_fade", 1.0f, false, "", 0},
        TransitionCase{"cross_fade", "cross_fade", 1.0f, false, "", 0},
        TransitionCase{"", "", 1.0f, false, "", 0},
        TransitionCase{nullptr, "", 1.0f, false, "", 0},
        TransitionCase{"zoomflip_y,0.25,-4", "zoomflip_y", 0.25f, true, "-4", -4},
        // The parameter's comma is looked for from the duration's second character on.
        TransitionCase{"fade,,fff", "fade", 0.0f, false, "", 0},
        TransitionCase{"fade,1,", "fade", 1.0f, true, "", 0},
        TransitionCase{"fade,", "fade", 0.0f, false, "", 0},
        // Durations that would never elapse, or run backwards, change the scene at once.
        TransitionCase{"fade,nan,fff", "fade", 0.0f, true, "fff", 0},
        TransitionCase{"fade,inf", "fade", 0.0f, false, "", 0},
        TransitionCase{"fade,-3", "fade", 0.0f, false, "", 0},
        TransitionCase{"fade,1e300", "fade", 0.0f, false, "", 0},
        TransitionCase{"fade,abc", "fade", 0.0f, false, "", 0},
        TransitionCase{"flip_x,1,99999999999", "flip_x", 1.0f, true, "99999999999", 2147483647},
        TransitionCase{kLongName.c_str(), std::string(103, 'n'), 1.0f, false, "", 0}));

// Negatives give 0 and anything above 1 gives 1.
TEST(TransitionOrientation, ClampsToTheTwoOrientations) {
  EXPECT_EQ(transitionOrientation(-5), 0);
  EXPECT_EQ(transitionOrientation(0), 0);
  EXPECT_EQ(transitionOrientation(1), 1);
  EXPECT_EQ(transitionOrientation(9), 1);
}

TEST(ParseTransitionValueLocale, DurationIgnoresTheDecimalCommaLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because setlocale's returned string may be overwritten by the next call.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  const float duration = parseTransitionValue("fade,0.5").duration;
  // The old locale is restored before the check, so a failure cannot leave later tests in a
  // decimal-comma locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_FLOAT_EQ(duration, 0.5f);
}

// ---------------------------------------------------------------- scene layout

struct LayoutCase {
  // Window size.
  float w, h;
  // Ad mode.
  bool ad;
  // Expected layer scale.
  float scale;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.w << "x" << c.h << (c.ad ? " ad" : ""); }

class SceneLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// The lower-left corner of the scaled 640×860 design area must sit centred within 1.5 px, lifted
// in ad mode by trunc(5% of the height).
TEST_P(SceneLayoutTable, CentresTheDesignAreaWithinAPixel) {
  const LayoutCase& c = GetParam();
  const SceneLayout layout = computeSceneLayout(c.w, c.h, c.ad);
  EXPECT_NEAR(layout.scale, c.scale, 1e-4);
  // The layer scales about its centre; its design area's lower-left corner is where the player sees it.
  const float cornerX = layout.x + 0.5f * c.w * (1 - layout.scale);
  const float cornerY = layout.y + 0.5f * c.h * (1 - layout.scale);
  const float lift = c.ad ? std::trunc(0.05f * c.h) : 0.0f;
  // Two truncations: each side may be off by up to one and a half pixels.
  EXPECT_NEAR(cornerX, (c.w - 640 * layout.scale) / 2, 1.5f);
  EXPECT_NEAR(cornerY, (c.h - 860 * layout.scale) / 2 + lift, 1.5f);
  // x must be a whole or half pixel.
  EXPECT_EQ(layout.x, std::trunc(layout.x * 2) / 2) << "whole or half pixels";
}

// The expected scales are the window height over 860, times 0.9 in ad mode; a wider window, as at
// 1280×860 or 3000×400, keeps that scale.
INSTANTIATE_TEST_SUITE_P(Windows, SceneLayoutTable,
                         ::testing::Values(LayoutCase{640, 860, false, 1.0f}, LayoutCase{1280, 860, false, 1.0f},
                                           LayoutCase{640, 860, true, 0.9f},
                                           LayoutCase{720, 960, false, 960.0f / 860},
                                           LayoutCase{720, 960, true, 960.0f * 0.9f / 860},
                                           LayoutCase{468, 624, false, 624.0f / 860},
                                           LayoutCase{800, 600, false, 600.0f / 860},
                                           LayoutCase{800, 600, true, 600.0f * 0.9f / 860},
                                           LayoutCase{3000, 400, false, 400.0f / 860}));

TEST(SceneLayout, ExactPositionsOfTheListedWindows) {
  const SceneLayout plain = computeSceneLayout(640, 860, false);
  EXPECT_EQ(plain.x, 0.0f);
  EXPECT_EQ(plain.y, 0.0f);
  const SceneLayout wide = computeSceneLayout(1280, 860, false);
  // (1280 − 640)/2 = 320 centres the unscaled area.
  EXPECT_EQ(wide.x, 320.0f);
  EXPECT_EQ(wide.y, 0.0f);
  // Scale 0.9 about the window's centre leaves the area at x 32 and y 43, plus the lift of 43.
  const SceneLayout ad = computeSceneLayout(640, 860, true);
  EXPECT_EQ(ad.x, 0.0f);
  EXPECT_EQ(ad.y, 43.0f);
  const SceneLayout adTall = computeSceneLayout(720, 960, true);
  // 960 · 0.9 / 860 ≈ 1.0047.
  EXPECT_NEAR(adTall.scale, 1.0047f, 1e-4);
}

// ---------------------------------------------------------------- menu sections

using MenuSection = menu_test::MenuTest;

// Reads a section through a fresh reader; ad selects ad mode for banner items.
MenuSectionSpec read(const char* section, bool ad = false) {
  return readMenuSection(MenuSectionReader(section), ad);
}

// With pos(4) missing, pos(5) is never reached.
TEST_F(MenuSection, ItemsEndAtTheFirstMissingPosition) {
  menu_test::useIni("[m]\npos(1)=1,1\npos(2)=2,2\npos(3)=3,3\npos(5)=5,5\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 3u);
  EXPECT_EQ(spec.items[2].index, 3);
  EXPECT_EQ(spec.items[2].x, 3);
  EXPECT_EQ(spec.items[2].y, 3);
}

TEST_F(MenuSection, AMissingSectionIsEmptyWithDefaults) {
  const MenuSectionSpec spec = read("no_such_menu");
  EXPECT_TRUE(spec.items.empty());
  EXPECT_EQ(spec.popup, 0);
  EXPECT_FALSE(spec.hasOpenSample);
  EXPECT_EQ(spec.autoClickDelay, 0.0f);
}

// The item template's tint 80ff80 (128,255,128) wins over tint()=fff on the same item and carries
// on as the running value to item 2, as does its font.
TEST_F(MenuSection, TemplateWinsAndItsValueRunsOn) {
  menu_test::useIni(
      "[tpl]\ntint=80ff80\nfont=big.ttf\n"
      "[m]\npos(1)=0,0\nt()=tpl\ntint()=fff\ntext()=a\npos(2)=0,0\ntext()=b\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 2u);
  EXPECT_EQ(spec.items[0].labelColor, ccc3(128, 255, 128));
  EXPECT_EQ(spec.items[0].style.font, "big.ttf");
  EXPECT_EQ(spec.items[1].style.tint, "80ff80");
  EXPECT_EQ(spec.items[1].labelColor, ccc3(128, 255, 128));
}

// A section-level t= gives the defaults the items start from, and its popup applies to the
// section.
TEST_F(MenuSection, SectionTemplateGivesTheFirstRunningDefaults) {
  menu_test::useIni("[base]\nfontsize=22\npopup=1\n[m]\nt=base\npos(1)=0,0\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 1u);
  EXPECT_EQ(spec.items[0].style.fontSize, 22);
  EXPECT_EQ(spec.popup, 1);
}

// align lb is anchor (0,0) and rt is (1,1); values carry on to later items, and a new section
// starts again from fontsize 10, Arial and a centred anchor.
TEST_F(MenuSection, RunningDefaultsCarryOverAndRestartPerSection) {
  menu_test::useIni(
      "[m]\nalign=lb\npos(1)=0,0\nfontsize()=40\nz()=-2\npos(2)=0,0\nalign()=rt\npos(3)=0,0\n"
      "[other]\npos(1)=0,0\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 3u);
  EXPECT_EQ(spec.items[1].style.fontSize, 40);
  EXPECT_EQ(spec.items[1].style.z, -2);
  EXPECT_EQ(spec.items[0].anchor, cocos2d::CCPoint(0, 0));
  EXPECT_EQ(spec.items[1].anchor, cocos2d::CCPoint(1, 1));
  EXPECT_EQ(spec.items[2].anchor, cocos2d::CCPoint(1, 1));
  EXPECT_EQ(spec.items[2].style.fontSize, 40);
  const MenuSectionSpec other = read("other");
  EXPECT_EQ(other.items[0].style.fontSize, 10);
  EXPECT_EQ(other.items[0].style.font, "Arial");
  EXPECT_EQ(other.items[0].anchor, cocos2d::CCPoint(0.5f, 0.5f));
}

// An empty tint reads as opaque white and stays the running value for item 2.
TEST_F(MenuSection, AnEmptyTintIsWhiteAndStaysTheRunningValue) {
  menu_test::useIni("[m]\ntint=f00\npos(1)=0,0\ntint()=\npos(2)=0,0\n");
  const MenuSectionSpec spec = read("m");
  for (const MenuItemSpec& item : spec.items) {
    EXPECT_EQ(item.labelColor, ccc3(255, 255, 255));
    EXPECT_EQ(item.labelOpacity, 255);
    EXPECT_EQ(item.style.tint, "");
  }
}

struct KindCase {
  const char* keys;
  MenuNodeKind kind;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.keys; }

class MenuItemKind : public menu_test::MenuTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MenuItemKind, FollowsTypeFunctionImageAndFont) {
  menu_test::useIni(std::string("[m]\npos(1)=0,0\n") + GetParam().keys);
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 1u);
  EXPECT_EQ(spec.items[0].kind, GetParam().kind);
}

// A function makes a button even with an image; an image alone makes an image; a .fnt font makes
// bitmap text; type()=input wins over a function; "Button" and an empty type are not recognised
// types.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MenuItemKind,
    ::testing::Values(KindCase{"function()=exit\n", MenuNodeKind::Button},
                      KindCase{"function()=exit\nimage()=b.png\n", MenuNodeKind::Button},
                      KindCase{"image()=b.png\n", MenuNodeKind::Image},
                      KindCase{"text()=1\nfont()=scifly_40.fnt\n", MenuNodeKind::BitmapText},
                      KindCase{"text()=1\nfont()=scifly.ttf\n", MenuNodeKind::Text},
                      KindCase{"text()=1\n", MenuNodeKind::Text},
                      KindCase{"type()=input\nfunction()=exit\n", MenuNodeKind::Input},
                      KindCase{"type()=image\n", MenuNodeKind::Image},
                      KindCase{"type()=Button\n", MenuNodeKind::Unknown},
                      KindCase{"type()=\n", MenuNodeKind::Unknown}));

// image() takes an optional scale: one number sets both axes, two set them apart; the selected and
// disabled images default to the normal file; scale() follows the same rule.
TEST_F(MenuSection, ButtonImageScaleAndNodeScale) {
  menu_test::useIni(
      "[m]\npos(1)=10,20\nfunction()=exit\nimage()=MenuButton.png,140,140\nscale()=500,200\n"
      "pos(2)=0,0\nfunction()=exit\nimage()=b.png,2\nimage_selected()=s.png\nscale()=3\nrotation()=45.5\n"
      "pos(3)=0,0\nfunction()=exit\nimage()=c.png,2,0.5\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 3u);
  const MenuItemSpec& a = spec.items[0];
  EXPECT_EQ(a.imageFile, "MenuButton.png");
  EXPECT_EQ(a.imageScaleX, 140.0f);
  EXPECT_EQ(a.imageScaleY, 140.0f);
  EXPECT_EQ(a.selectedImageFile, "MenuButton.png");
  EXPECT_EQ(a.disabledImageFile, "MenuButton.png");
  EXPECT_EQ(a.scaleX, 500.0f);
  EXPECT_EQ(a.scaleY, 200.0f);
  const MenuItemSpec& b = spec.items[1];
  EXPECT_EQ(b.imageScaleX, 2.0f);
  EXPECT_EQ(b.imageScaleY, 2.0f);
  EXPECT_EQ(b.selectedImageFile, "s.png");
  EXPECT_EQ(b.disabledImageFile, "b.png");
  EXPECT_EQ(b.scaleX, 3.0f);
  EXPECT_EQ(b.scaleY, 3.0f);
  EXPECT_FLOAT_EQ(b.rotation, 45.5f);
  EXPECT_EQ(spec.items[2].imageScaleX, 2.0f);
  EXPECT_EQ(spec.items[2].imageScaleY, 0.5f);
}

// Image tints fill three slots, repeating the last colour given; imageColorCount is the number
// actually given, and an empty value gives 0.
TEST_F(MenuSection, ImageTintsRepeatTheLastColour) {
  menu_test::useIni(
      "[m]\nimagetint=ccc\npos(1)=0,0\nfunction()=exit\npos(2)=0,0\nfunction()=exit\nimagetint()=ccc,fff8\n"
      "pos(3)=0,0\nfunction()=exit\nimagetint()=\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 3u);
  EXPECT_EQ(spec.items[0].imageColorCount, 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(spec.items[0].imageColors[k], ccc3(204, 204, 204)) << k;
  EXPECT_EQ(spec.items[1].imageColors[0], ccc3(204, 204, 204));
  EXPECT_EQ(spec.items[1].imageColors[1], ccc3(255, 255, 255));
  EXPECT_EQ(spec.items[1].imageColors[2], ccc3(255, 255, 255));
  EXPECT_EQ(spec.items[1].imageOpacities[0], 255);
  EXPECT_EQ(spec.items[1].imageOpacities[2], 136);
  EXPECT_EQ(spec.items[2].imageColorCount, 0);
}

TEST_F(MenuSection, TextEscapesAndDimensions) {
  menu_test::useIni(
      "[m]\npos(1)=0,0\ntext()=two\\nlines\ntextsize()=200\n"
      "pos(2)=0,0\ntext()=back\\\\slash \\q\ntextsize()=200,50\ntextalign()=lt\n"
      "pos(3)=0,0\ntext()=end\\\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 3u);
  EXPECT_EQ(spec.items[0].text, "two\nlines");
  EXPECT_EQ(spec.items[0].dimensions, cocos2d::CCSize(200, 0));
  EXPECT_EQ(spec.items[1].text, "back\\slash q");
  EXPECT_EQ(spec.items[1].dimensions, cocos2d::CCSize(200, 50));
  EXPECT_EQ(spec.items[1].textAlign, "lt");
  EXPECT_EQ(spec.items[2].text, "end");
}

// A single number sets x with y 0, and junk reads as 0 but still makes an item, so the list goes
// on.
TEST_F(MenuSection, PositionWithOneNumberHasYZero) {
  menu_test::useIni("[m]\npos(1)=17\npos(2)=junk\n");
  const MenuSectionSpec spec = read("m");
  ASSERT_EQ(spec.items.size(), 2u);
  EXPECT_EQ(spec.items[0].x, 17);
  EXPECT_EQ(spec.items[0].y, 0);
  EXPECT_EQ(spec.items[1].x, 0);
}

// Outside ad mode the banner_click_1 item is skipped together with its fontsize()=30, so item 2
// keeps the default 10; an id of just "banner" is an ordinary item.
TEST_F(MenuSection, BannerOnlyInAdModeAndLeavesTheRunningValuesAlone) {
  menu_test::useIni(
      "[m]\npos(1)=0,-50\nid()=banner_click_1\nfunction()=url,https://example.com/\nfontsize()=30\n"
      "pos(2)=0,0\nid()=banner\ntext()=x\n");
  const MenuSectionSpec plain = read("m", false);
  ASSERT_EQ(plain.items.size(), 1u);
  EXPECT_EQ(plain.items[0].index, 2);
  EXPECT_FALSE(plain.items[0].banner);
  EXPECT_EQ(plain.items[0].style.fontSize, 10);
  const MenuSectionSpec ad = read("m", true);
  ASSERT_EQ(ad.items.size(), 2u);
  EXPECT_TRUE(ad.items[0].banner);
  EXPECT_EQ(ad.items[1].style.fontSize, 30);
}

// auto_click keeps only the last value in the section, 3.0 here, and open_sample is kept as raw
// text.
TEST_F(MenuSection, PopupOpenSampleAndTheLastAutoClick) {
  menu_test::useIni(
      "[m]\npopup=1\nopen_sample=20,sound_cc_levelclear\npos(1)=0,0\nfunction()=a\nauto_click()=1.5\n"
      "pos(2)=0,0\nfunction()=b\nauto_click()=3.0\n");
  const MenuSectionSpec spec = read("m");
  EXPECT_EQ(spec.popup, 1);
  EXPECT_TRUE(spec.hasOpenSample);
  EXPECT_EQ(spec.openSample, "20,sound_cc_levelclear");
  EXPECT_FLOAT_EQ(spec.autoClickDelay, 3.0f);
}

// The current language suffix picks the key sound_on.de over sound_on.
TEST_F(MenuSection, SoundToggleShowsTheSettingInTheCurrentLanguage) {
  menu_test::useIni(
      "[localization]\nsound_on=Sound: on\nsound_off=Sound: off\nsound_on.de=Ton: an\n"
      "[m]\npos(1)=0,0\nfunction()=toggle_sound\ntext()=ignored\n");
  setSoundOn(true);
  EXPECT_EQ(read("m").items[0].text, "Sound: on");
  setSoundOn(false);
  EXPECT_EQ(read("m").items[0].text, "Sound: off");
  setSoundOn(true);
  getIniStore().languageSuffix = ".de";
  EXPECT_EQ(read("m").items[0].text, "Ton: an");
}

class LabelledFunction : public IMenuFunction {
 public:
  // Gives a label only for toggle_variant; nullptr leaves the ini text.
  const char* getLabel(const char* function) override {
    return std::string(function) == "toggle_variant" ? "V: Alternative" : nullptr;
  }
};

TEST_F(MenuSection, ARegisteredLabelReplacesTheText) {
  LabelledFunction labels;
  const auto saved = g_menuFunctions;
  addMenuFunction("toggle_variant", &labels);
  addMenuFunction("other", &labels);
  menu_test::useIni("[m]\npos(1)=0,0\nfunction()=toggle_variant\ntext()=x\npos(2)=0,0\nfunction()=other\ntext()=y\n");
  const MenuSectionSpec spec = read("m");
  // The registry is restored before the checks so that a failing check cannot leave the test's
  // entries behind.
  g_menuFunctions = saved;
  EXPECT_EQ(spec.items[0].text, "V: Alternative");
  EXPECT_EQ(spec.items[1].text, "y");
}

TEST_F(MenuSection, IntValuesReadSignAndDigits) {
  menu_test::useIni("[m]\na=-12px\nb=abc\n");
  const MenuSectionReader reader("m");
  // Reads a sign and leading digits (-12 from "-12px"), gives 0 for text without digits and the
  // third argument when the key is missing.
  EXPECT_EQ(reader.getIntValue("a", 0, 5), -12);
  EXPECT_EQ(reader.getIntValue("b", 0, 5), 0);
  EXPECT_EQ(reader.getIntValue("c", 0, 5), 5);
}

// ---------------------------------------------------------------- built-in functions

struct BuiltinCase {
  const char* function;
  BuiltinFunction kind;
  std::string argument;
};
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << '"' << (c.function ? c.function : "(null)") << '"'; }

class ClassifyBuiltin : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(ClassifyBuiltin, MatchesTheTableInOrder) {
  // The store variable is unset so that url_store yields the default address.
  test_support::ScopedEnv store("BRELLOQUIN_STORE", std::nullopt);
  const BuiltinCall call = classifyBuiltinFunction(GetParam().function);
  EXPECT_EQ(call.kind, GetParam().kind);
  EXPECT_EQ(call.argument, GetParam().argument);
}

// Matches are whole words or exact prefixes: "exit2", "menu" and "url_other" match nothing,
// "menu," opens a menu with an empty argument, and a null or empty function is None.
INSTANTIATE_TEST_SUITE_P(
    Functions, ClassifyBuiltin,
    ::testing::Values(
        BuiltinCase{"exit", BuiltinFunction::Exit, ""}, BuiltinCase{"exit2", BuiltinFunction::None, ""},
        BuiltinCase{"menu,menu_rules", BuiltinFunction::OpenMenu, "menu_rules"},
        BuiltinCase{"menu,", BuiltinFunction::OpenMenu, ""}, BuiltinCase{"menu", BuiltinFunction::None, ""},
        BuiltinCase{"close_menu", BuiltinFunction::CloseMenu, ""},
        BuiltinCase{"toggle_sound", BuiltinFunction::ToggleSound, ""},
        BuiltinCase{"url_store", BuiltinFunction::UrlStore,
                    "https://www.ostrevale.com/store/search?q=pub:Ostrevale"},
        BuiltinCase{"url,https://example.com/a", BuiltinFunction::OpenUrl, "https://example.com/a"},
        BuiltinCase{"url_other", BuiltinFunction::None, ""},
        BuiltinCase{"game,game_orig", BuiltinFunction::None, ""}, BuiltinCase{"", BuiltinFunction::None, ""},
        BuiltinCase{nullptr, BuiltinFunction::None, ""}));

TEST(StoreSearchUrl, TakesTheStoreFromTheEnvironment) {
  {
    test_support::ScopedEnv store("BRELLOQUIN_STORE", "localhost:8080/");
    EXPECT_EQ(storeSearchUrl(), "https://localhost:8080/store/search?q=pub:Ostrevale");
  }
  {
    test_support::ScopedEnv store("BRELLOQUIN_STORE", "http://store.localhost:9");
    EXPECT_EQ(storeSearchUrl(), "http://store.localhost:9/store/search?q=pub:Ostrevale");
  }
}

// ---------------------------------------------------------------- registry

class RecordingFunction : public IMenuFunction {
 public:
  // calls must outlive the object, since only a reference is kept.
  RecordingFunction(std::string name, bool result, std::vector<std::string>& calls)
      : name_(std::move(name)), result_(result), calls_(calls) {}
  bool executeFromMenu(MenuLayer*, const char* function) override {
    calls_.push_back(name_ + ":" + function);
    return result_;
  }

 private:
  std::string name_;
  bool result_;
  std::vector<std::string>& calls_;
};

// Saves and empties the global registry for each test and restores it afterwards.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_menuFunctions;
    g_menuFunctions.clear();
  }
  void TearDown() override { g_menuFunctions = saved_; }
  std::map<std::string, IMenuFunction*> saved_;
  std::vector<std::string> calls_;
};

// The exact entry is tried first, then prefix entries in key order (a*, ab*, abc*), stopping at
// the first that returns true, so abc* is never called.
TEST_F(Registry, ExactEntryThenPrefixEntriesInNameOrder) {
  RecordingFunction exactNo("exact", false, calls_), shortNo("a*", false, calls_), longYes("ab*", true, calls_),
      later("abc*", true, calls_);
  addMenuFunction("abcd", &exactNo);
  addMenuFunction("a*", &shortNo);
  addMenuFunction("ab*", &longYes);
  addMenuFunction("abc*", &later);
  EXPECT_TRUE(executeRegisteredMenuFunction(nullptr, "abcd"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"exact:abcd", "a*:abcd", "ab*:abcd"}));
}

// "game" does not match the "game," prefix, the null entry under "x*" takes nothing, and the empty
// key never matches a call.
TEST_F(Registry, UnmatchedNullAndEmptyEntriesTakeNothing) {
  RecordingFunction yes("game", true, calls_);
  addMenuFunction("game,*", &yes);
  addMenuFunction("x*", nullptr);
  addMenuFunction("", &yes);
  EXPECT_FALSE(executeRegisteredMenuFunction(nullptr, "xylophone"));
  EXPECT_FALSE(executeRegisteredMenuFunction(nullptr, "game"));
  EXPECT_TRUE(executeRegisteredMenuFunction(nullptr, "game,game_orig"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"game:game,game_orig"}));
}

// A second registration under the same name replaces the first, and a base IMenuFunction handles
// nothing and has no label.
TEST_F(Registry, LaterRegistrationReplacesAndDefaultsHandleNothing) {
  RecordingFunction first("first", true, calls_), second("second", true, calls_);
  addMenuFunction("run", &first);
  addMenuFunction("run", &second);
  EXPECT_TRUE(executeRegisteredMenuFunction(nullptr, "run"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"second:run"}));
  IMenuFunction plain;
  addMenuFunction("plain", &plain);
  EXPECT_FALSE(executeRegisteredMenuFunction(nullptr, "plain"));
  EXPECT_EQ(plain.getLabel("plain"), nullptr);
}

}  // namespace
