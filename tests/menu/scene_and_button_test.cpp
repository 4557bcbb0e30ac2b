// Scaled scenes with their volume layer, and the menu button's images, layout and press zoom.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/SimpleAudioEngine.h"
#include "app/ad_mode.h"
#include "framework/menus/CCMenuItem.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/CCLabelTTF.h"
#include "menu/MenuItemFontAndSprite.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/transitions.h"
#include "framework/transitions/CCTransition.h"
#include "menu_stage.h"

using namespace cocos2d;

namespace {

// ---------------------------------------------------------------- scaled scenes

struct WindowCase {
  // Window size in pixels.
  float w, h;
  // Whether ad mode is on while the scene is created.
  bool ad;
  // Expected content scale and position.
  float scale, x, y;
};
// Names each case in test output, for example "640x860 ad".
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.w << "x" << c.h << (c.ad ? " ad" : ""); }

class ScaledSceneWindows : public menu_test::MenuStage, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ScaledSceneWindows, ContentIsScaledAndPlaced) {
  const WindowCase& c = GetParam();
  director->setWinSize(CCSize(c.w, c.h));
  // g_adMode is global and is reset straight after create(), before any assertion can return early
  // and leave it set.
  g_adMode = c.ad;
  ScaledScene* s = ScaledScene::create();
  g_adMode = false;
  ASSERT_NE(s, nullptr);
  CCNode* content = s->getContent();
  EXPECT_NEAR(content->getScale(), c.scale, 1e-4);
  // Scale and position are checked straight after create(), without a frame, so they follow the
  // window size set just before.
  EXPECT_EQ(content->getPosition(), CCPoint(c.x, c.y));
  // The design area's corner as the player sees it.
  const CCPoint corner = content->convertToWorldSpace(CCPoint(0, 0));
  EXPECT_NEAR(corner.x, (c.w - 640 * c.scale) / 2, 1.5);
  // Worked for the ad case: scale 0.9 gives 774 of 860 in height, (860 - 774)/2 = 43 plus
  // trunc(0.05 x 860) = 43, so the corner is at y 86 while the position's y is 43; likewise its x
  // is (640 - 576)/2 = 32 with position x 0.
  EXPECT_NEAR(corner.y, (c.h - 860 * c.scale) / 2 + (c.ad ? std::trunc(0.05f * c.h) : 0), 1.5);
  // A new ScaledScene's content holds its volume layer and nothing else.
  ASSERT_EQ(content->getChildrenCount(), 1u);
  auto* volume = dynamic_cast<ScaledScene::VolumeLayer*>(content->getChildren()->objectAtIndex(0));
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->getZOrder(), 100);
}

// The wide case keeps scale 1, since 860 fits the height, and centres by position alone: (1280 -
// 640)/2 = 320.
INSTANTIATE_TEST_SUITE_P(Windows, ScaledSceneWindows,
                         ::testing::Values(WindowCase{640, 860, false, 1.0f, 0, 0},
                                           WindowCase{1280, 860, false, 1.0f, 320, 0},
                                           WindowCase{640, 860, true, 0.9f, 0, 43}));

using MenuScenes = menu_test::MenuStage;

TEST_F(MenuScenes, ShowItsSectionInTheContent) {
  gameIni("[m]\npos(1)=10,10\ntext()=hi\n");
  MenuScene* s = MenuScene::create("m");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->getMenuLayer(), nullptr);
  // The menu layer hangs under the content node, not the scene itself, so it is scaled and placed
  // with the design area.
  EXPECT_EQ(s->getMenuLayer()->getParent(), s->getContent());
  EXPECT_EQ(s->getMenuLayer()->getSection(), "m");
  // A section absent from game.ini still yields a scene rather than null.
  EXPECT_NE(MenuScene::create("absent"), nullptr);
}

class VolumeKeys : public menu_test::MenuStage {
 protected:
  void SetUp() override {
    MenuStage::SetUp();
    // Each test runs on a ScaledScene made the running scene; one frame lets replaceScene take
    // effect before the volume layer is taken as the content's first child.
    menuScene = ScaledScene::create();
    director->replaceScene(menuScene);
    frame();
    volume = dynamic_cast<ScaledScene::VolumeLayer*>(menuScene->getContent()->getChildren()->objectAtIndex(0));
  }
  // The engine's volume outlives the test; a failed assertion must not hand a lowered one to the next.
  void TearDown() override {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->setVolume(1.0f);
    MenuStage::TearDown();
  }
  // Text of the current volume label, or empty when none is shown.
  std::string shown() {
    CCNode* label = volume->getChildByTag(ScaledScene::VolumeLayer::kLabelTag);
    return label ? dynamic_cast<CCLabelTTF*>(label)->getString() : "";
  }
  // Counts the volume layer's children tagged 1, the label and its shadow of each volume change.
  int labels() const {
    int n = 0;
    for (unsigned i = 0; i < volume->getChildrenCount(); ++i)
      if (dynamic_cast<CCNode*>(volume->getChildren()->objectAtIndex(i))->getTag() == 1) ++n;
    return n;
  }
  ScaledScene* menuScene = nullptr;
  ScaledScene::VolumeLayer* volume = nullptr;
};

TEST_F(VolumeKeys, StepsClampAndShowTheVolume) {
  ASSERT_NE(volume, nullptr);
  volume->setVolume(1.0f);
  // At 100% an up key still shows a label, with the value held at 100.
  key(kTypeVolumeUpClicked);
  EXPECT_EQ(shown(), "Volume: 100%");
  // Each key moves the volume by 10 points: 1.0 becomes 0.9.
  key(kTypeVolumeDownClicked);
  EXPECT_EQ(shown(), "Volume: 90%");
  EXPECT_EQ(labels(), 2) << "one label and its shadow; the earlier ones are gone";
  // Ten more steps down from 90% would reach -10%; the value stops at 0.
  for (int i = 0; i < 10; ++i) key(kTypeVolumeDownClicked);
  EXPECT_EQ(shown(), "Volume: 0%");
  EXPECT_EQ(volume->getVolume(), 0.0f);
  // Five frames of 0.25 s cover 1.25 s, longer than the labels' one-second fade.
  frames(5, 0.25f);
  EXPECT_EQ(labels(), 0) << "labels fade out within a second and remove themselves";
}

TEST_F(VolumeKeys, TheVolumeIsTheEnginesAndCarriesIntoTheNextScene) {
  using CocosDenshion::SimpleAudioEngine;
  ASSERT_NE(volume, nullptr);
  volume->setVolume(1.0f);
  for (int i = 0; i < 5; ++i) key(kTypeVolumeDownClicked);
  // Five steps down from 1.0 leave the shared engine at 0.5, so the layer's changes go to the
  // engine's volume.
  EXPECT_FLOAT_EQ(SimpleAudioEngine::sharedEngine()->getVolume(), 0.5f);
  director->replaceScene(ScaledScene::create());
  frame();
  auto* next = dynamic_cast<ScaledScene*>(director->getRunningScene());
  ASSERT_NE(next, nullptr);
  // The next scene's own volume layer starts from the engine's 0.5, and one step up shows 60%.
  volume = dynamic_cast<ScaledScene::VolumeLayer*>(next->getContent()->getChildren()->objectAtIndex(0));
  EXPECT_FLOAT_EQ(volume->getVolume(), 0.5f);
  key(kTypeVolumeUpClicked);
  EXPECT_EQ(shown(), "Volume: 60%");
}

// The label's text is the [localization] "volume" text of the player's language with the percentage in its
// "%d"; a translation can never make the label format anything else.
struct VolumeTextCase {
  const char* language;
  const char* ini;
  const char* shown;
};
void PrintTo(const VolumeTextCase& c, std::ostream* os) { *os << '"' << c.language << "\" " << c.ini; }

class VolumeText : public VolumeKeys, public ::testing::WithParamInterface<VolumeTextCase> {};

TEST_P(VolumeText, ComesFromGameIniInThePlayersLanguage) {
  ASSERT_NE(volume, nullptr);
  // gameIni replaces the whole store, so [localization] holds only this case's lines.
  gameIni(std::string("[localization]\n") + GetParam().ini);
  // The suffix applies while the label text is built on the key press; it is cleared before the
  // checks so later lookups use unsuffixed keys.
  getIniStore().languageSuffix = GetParam().language;
  volume->setVolume(1.0f);
  key(kTypeVolumeDownClicked);
  getIniStore().languageSuffix.clear();
  EXPECT_EQ(shown(), GetParam().shown);
}

// A base text plus .de and .zh variants; each %% stands for a literal percent sign.
const char* const kVolumeTexts = "volume=Volume: %d%%\nvolume.de=Lautst\xc3\xa4rke: %d %%\nvolume.zh=\xe9\x9f\xb3\xe9\x87\x8f\xef\xbc\x9a%d%%\n";

// ".en" has no entry of its own and gets the base text; in the last case %% collapses to % and the
// %d it forms is not filled.
INSTANTIATE_TEST_SUITE_P(
    Languages, VolumeText,
    ::testing::Values(VolumeTextCase{"", kVolumeTexts, "Volume: 90%"},
                      VolumeTextCase{".en", kVolumeTexts, "Volume: 90%"},
                      VolumeTextCase{".de", kVolumeTexts, "Lautst\xc3\xa4rke: 90 %"},
                      VolumeTextCase{".zh", kVolumeTexts, "\xe9\x9f\xb3\xe9\x87\x8f\xef\xbc\x9a" "90%"},
                      // Without the key the English text stands.
                      VolumeTextCase{".de", "sound_on=Ton: an\n", "Volume: 90%"},
                      // Hostile translations: other conversions stay as written, only the first %d is filled.
                      VolumeTextCase{"", "volume=%s%n%x %d %d %p%\n", "%s%n%x 90 %d %p%"},
                      VolumeTextCase{"", "volume=%%d %s\n", "%d %s"}));

// A menu layer added on top of the content must not take the volume keys: the volume layer still
// shows its label.
TEST_F(VolumeKeys, AMenuLayerLetsTheVolumeKeysPass) {
  gameIni("[m]\npos(1)=0,0\nfunction()=x\n");
  menuScene->getContent()->addChild(MenuLayer::create("m", nullptr));
  frame();
  key(kTypeVolumeDownClicked);
  EXPECT_FALSE(shown().empty());
}

// ---------------------------------------------------------------- the button

class Button : public menu_test::MenuStage {
 protected:
  // Font name and size are set before create() so every label has the same metrics; a null image
  // makes an item that is only its label, and it is added to the scene so its actions run with
  // frames.
  MenuItemFontAndSprite* make(const char* image) {
    CCMenuItemFont::setFontName("Arial");
    CCMenuItemFont::setFontSize(20);
    MenuItemFontAndSprite* item = MenuItemFontAndSprite::create(image ? CCSprite::create(image) : nullptr, nullptr);
    scene->addChild(item);
    return item;
  }
};

TEST_F(Button, WithoutImageItIsItsLabel) {
  MenuItemFontAndSprite* item = make(nullptr);
  item->setString("Play");
  // Without an image the item's size follows its label, and setImageScale leaves it so.
  EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
  EXPECT_EQ(item->getLabel()->getAnchorPoint(), CCPoint(0, 0));
  item->setImageScale(3, 3);
  EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
}

TEST_F(Button, ImageScaleSizesTheItemAndTheLabelStaysCentred) {
  MenuItemFontAndSprite* item = make("b.png");
  item->setString("OK");
  item->setImageScale(2, 1);
  // b.png is 40 x 20; a scale of (2, 1) gives 80 x 20, whose centre is (40, 10).
  EXPECT_EQ(item->getContentSize(), CCSize(80, 20));
  CCNode* label = item->getLabel();
  const CCSize l = label->getContentSize();
  // The label's centre in the item's space is the image's centre.
  const CCPoint anchor = label->getAnchorPoint();
  // Taking the label's position as the item's origin, its centre is -anchor x size + size/2, which
  // must meet the image centre on each axis.
  EXPECT_NEAR(-anchor.x * l.width + l.width / 2, 40, 0.01);
  EXPECT_NEAR(-anchor.y * l.height + l.height / 2, 10, 0.01);
  // Relabelled through the framework's item, as game code does: still centred.
  static_cast<CCMenuItemLabel*>(item)->setString("A much longer text");
  const CCSize longer = label->getContentSize();
  EXPECT_NEAR(-label->getAnchorPoint().x * longer.width + longer.width / 2, 40, 0.01);
  item->setString("");
  EXPECT_EQ(item->getLabel()->getAnchorPoint(), CCPoint(0.5f, 0.5f)) << "an empty label gets no NaN anchor";
}

TEST_F(Button, SameImageTwiceChangesNothing) {
  MenuItemFontAndSprite* item = make("b.png");
  CCSprite* pressed = CCSprite::create("s.png");
  item->setSelectedImage(pressed);
  const unsigned children = item->getChildrenCount();
  // Setting the same sprite again must neither add a second child nor detach it.
  item->setSelectedImage(pressed);
  EXPECT_EQ(item->getChildrenCount(), children);
  EXPECT_EQ(pressed->getParent(), item);
  // A different sprite replaces it, and the old one is removed from the item.
  item->setSelectedImage(CCSprite::create("b.png"));
  EXPECT_EQ(pressed->getParent(), nullptr);
}

TEST_F(Button, PressShowsTheSelectedImageAndShrinksOnlyOnce) {
  MenuItemFontAndSprite* item = make("b.png");
  frame(0);
  // With no pressed image, selecting leaves the normal image showing.
  item->selected();
  EXPECT_TRUE(item->getNormalImage()->isVisible()) << "no pressed image: the normal one stays";
  item->unselected();
  frames(4, 0.02f);
  item->setSelectedImage(CCSprite::create("s.png"));
  item->setScale(2);
  item->selected();
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  frame(0.02f);
  item->unselected();
  // Press zoom worked: the resting scale is 2 and a press shrinks by 0.9 to 1.8; a second press
  // during the first zoom still ends at 1.8, not 1.62, so the zoom starts from the resting scale.
  item->selected();  // a second press while the first zoom still runs
  frames(4, 0.02f);
  EXPECT_NEAR(item->getScale(), 1.8f, 1e-4);
  item->unselected();
  frames(4, 0.02f);
  // Release brings the scale back to the resting 2, and the images swap back.
  EXPECT_NEAR(item->getScale(), 2.0f, 1e-4);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getSelectedImage()->isVisible());
}

TEST_F(Button, DisabledShowsOnlyTheDisabledImage) {
  MenuItemFontAndSprite* item = make("b.png");
  item->setDisabledImage(CCSprite::create("s.png"));
  EXPECT_FALSE(item->getDisabledImage()->isVisible());
  item->setEnabled(false);
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  EXPECT_TRUE(item->getDisabledImage()->isVisible());
  // Disabling twice, then enabling once, must bring the normal image back.
  item->setEnabled(false);
  item->setEnabled(true);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getDisabledImage()->isVisible());
  // The images sit beside the label, not under it.
  EXPECT_EQ(item->getLabel()->getChildrenCount(), 0u);
}

}  // namespace

namespace {

// The 26 names must each map to a kind other than None; near misses in case, spacing or spelling,
// the empty string and null give None.
TEST(TransitionNames, EveryNameOfTheTableAndNothingElse) {
  const char* names[] = {"roto_zoom", "jump_zoom", "move_in_l", "move_in_r", "move_in_t", "move_in_b",
                         "slide_in_l", "slide_in_r", "slide_in_t", "slide_in_b", "shrink_grow", "flip_x",
                         "flip_y", "flip_angle", "zoomflip_x", "zoomflip_y", "zoomflip_angle", "fade",
                         "cross_fade", "turn_off_tiles", "split_cols", "split_rows", "fade_tr", "fade_bl",
                         "fade_up", "fade_down"};
  std::set<TransitionKind> kinds;
  for (const char* name : names) {
    const TransitionKind kind = transitionKindFromName(name);
    EXPECT_NE(kind, TransitionKind::None) << name;
    kinds.insert(kind);
  }
  // 26 distinct kinds in the set show that no two names share one.
  EXPECT_EQ(kinds.size(), 26u);
  for (const char* other : {"", "Fade", "fade ", "crossfade", "flip", "fade_right"})
    EXPECT_EQ(transitionKindFromName(other), TransitionKind::None) << other;
  EXPECT_EQ(transitionKindFromName(nullptr), TransitionKind::None);
}

using Transitions = menu_test::MenuStage;

// An unknown name, an empty value and a missing section return the target itself, so the scene
// changes without a transition; a null target stays null.
TEST_F(Transitions, UnknownOrMissingValuesChangeAtOnce) {
  gameIni("[bogus]\ntransition=sparkle,1\n[empty]\ntransition=\n");
  for (const char* section : {"bogus", "empty", "no_section"}) {
    CCScene* target = CCScene::create();
    EXPECT_EQ(createTransition(section, target), target) << section;
  }
  EXPECT_EQ(createTransition("bogus", nullptr), nullptr);
}

struct TransitionCase {
  const char* value;
  // Checks the result's dynamic type; filled with an instance of the is<T> template below.
  bool (*isKind)(CCScene*);
  // Expected duration in seconds.
  float duration;
};
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.value; }

// One function per transition class, so a table row can hold its type check as a plain function
// pointer.
template <typename T>
bool is(CCScene* scene) {
  return dynamic_cast<T*>(scene) != nullptr;
}

class TransitionTable : public menu_test::MenuStage, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTable, WrapsTheSceneInTheNamedTransition) {
  gameIni(std::string("[s]\ntransition=") + GetParam().value + "\n");
  CCScene* target = CCScene::create();
  CCScene* result = createTransition("s", target);
  ASSERT_NE(result, target);
  EXPECT_TRUE(GetParam().isKind(result));
  auto* transition = dynamic_cast<CCTransitionScene*>(result);
  ASSERT_NE(transition, nullptr);
  // The target scene must be the transition's incoming scene.
  EXPECT_EQ(transition->getInScene(), target);
  EXPECT_FLOAT_EQ(transition->getDuration(), GetParam().duration);
}

// A missing duration gives 1 (jump_zoom, cross_fade); the flips accept a third field; a bad fade
// colour still yields a fade; nan and negative durations become 0.
INSTANTIATE_TEST_SUITE_P(
    Names, TransitionTable,
    ::testing::Values(
        TransitionCase{"roto_zoom,0.5", is<CCTransitionRotoZoom>, 0.5f},
        TransitionCase{"jump_zoom", is<CCTransitionJumpZoom>, 1.0f},
        TransitionCase{"move_in_l,2", is<CCTransitionMoveInL>, 2.0f},
        TransitionCase{"move_in_r,2", is<CCTransitionMoveInR>, 2.0f},
        TransitionCase{"move_in_t,2", is<CCTransitionMoveInT>, 2.0f},
        TransitionCase{"move_in_b,2", is<CCTransitionMoveInB>, 2.0f},
        TransitionCase{"slide_in_l,1", is<CCTransitionSlideInL>, 1.0f},
        TransitionCase{"slide_in_r,1", is<CCTransitionSlideInR>, 1.0f},
        TransitionCase{"slide_in_t,1", is<CCTransitionSlideInT>, 1.0f},
        TransitionCase{"slide_in_b,1", is<CCTransitionSlideInB>, 1.0f},
        TransitionCase{"shrink_grow,0.3", is<CCTransitionShrinkGrow>, 0.3f},
        TransitionCase{"flip_x,1,1", is<CCTransitionFlipX>, 1.0f},
        TransitionCase{"flip_y,1,7", is<CCTransitionFlipY>, 1.0f},
        TransitionCase{"flip_angle,1,-1", is<CCTransitionFlipAngular>, 1.0f},
        TransitionCase{"zoomflip_x,1,0", is<CCTransitionZoomFlipX>, 1.0f},
        TransitionCase{"zoomflip_y,1", is<CCTransitionZoomFlipY>, 1.0f},
        TransitionCase{"zoomflip_angle,1,1", is<CCTransitionZoomFlipAngular>, 1.0f},
        TransitionCase{"fade,0.5,fff", is<CCTransitionFade>, 0.5f},
        TransitionCase{"fade,2", is<CCTransitionFade>, 2.0f},
        TransitionCase{"fade,1,xyz12", is<CCTransitionFade>, 1.0f},
        TransitionCase{"cross_fade,1.0", is<CCTransitionCrossFade>, 1.0f},
        TransitionCase{"cross_fade", is<CCTransitionCrossFade>, 1.0f},
        TransitionCase{"turn_off_tiles,1", is<CCTransitionTurnOffTiles>, 1.0f},
        TransitionCase{"split_cols,1", is<CCTransitionSplitCols>, 1.0f},
        TransitionCase{"split_rows,1", is<CCTransitionSplitRows>, 1.0f},
        TransitionCase{"fade_tr,1", is<CCTransitionFadeTR>, 1.0f},
        TransitionCase{"fade_bl,1", is<CCTransitionFadeBL>, 1.0f},
        TransitionCase{"fade_up,1", is<CCTransitionFadeUp>, 1.0f},
        TransitionCase{"fade_down,1", is<CCTransitionFadeDown>, 1.0f},
        TransitionCase{"fade,nan", is<CCTransitionFade>, 0.0f},
        TransitionCase{"fade,-2,000", is<CCTransitionFade>, 0.0f}));

using MenuTransitions = menu_test::MenuStage;

TEST_F(MenuTransitions, MenuFunctionRunsTheTargetsTransitionToTheEnd) {
  // Item 1 runs menu,rules, which opens the rules section through that section's own transition, a
  // 0.5 s white fade.
  gameIni("[m]\npos(1)=0,0\nfunction()=menu,rules\n[rules]\ntransition=fade,0.5,fff\npos(1)=0,0\ntext()=r\n"
          "[instant]\ntransition=fade,inf\n");
  MenuLayer* layer = MenuLayer::create("m", nullptr);
  scene->addChild(layer);
  layer->onItemClicked(layer->getMenu()->getChildByTag(1));
  // One frame later the running scene is the fade itself.
  frame();
  EXPECT_NE(dynamic_cast<CCTransitionFade*>(director->getRunningScene()), nullptr);
  // 40 frames of 1/60 s are about 0.67 s, past the 0.5 s fade, after which the rules MenuScene
  // runs.
  frames(40);
  auto* rules = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->getSection(), "rules");
  // A transition that would never end changes the scene at once instead.
  director->replaceScene(createTransition("instant", MenuScene::create("m")));
  frames(3);
  ASSERT_NE(dynamic_cast<MenuScene*>(director->getRunningScene()), nullptr);
  EXPECT_EQ(dynamic_cast<MenuScene*>(director->getRunningScene())->getSection(), "m");
}

}  // namespace
