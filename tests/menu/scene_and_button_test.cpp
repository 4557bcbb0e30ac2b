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
#include "menu_stage.h"

using namespace cocos2d;

namespace {

// ---------------------------------------------------------------- scaled scenes

struct WindowCase {
  float w, h;
  bool ad;
  float scale, x, y;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.w << "x" << c.h << (c.ad ? " ad" : ""); }

class ScaledSceneWindows : public menu_test::MenuStage, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ScaledSceneWindows, ContentIsScaledAndPlaced) {
  const WindowCase& c = GetParam();
  director->setWinSize(CCSize(c.w, c.h));
  g_adMode = c.ad;
  ScaledScene* s = ScaledScene::create();
  g_adMode = false;
  ASSERT_NE(s, nullptr);
  CCNode* content = s->getContent();
  EXPECT_NEAR(content->getScale(), c.scale, 1e-4);
  EXPECT_EQ(content->getPosition(), CCPoint(c.x, c.y));
  // The design area's corner as the player sees it.
  const CCPoint corner = content->convertToWorldSpace(CCPoint(0, 0));
  EXPECT_NEAR(corner.x, (c.w - 640 * c.scale) / 2, 1.5);
  EXPECT_NEAR(corner.y, (c.h - 860 * c.scale) / 2 + (c.ad ? std::trunc(0.05f * c.h) : 0), 1.5);
  ASSERT_EQ(content->getChildrenCount(), 1u);
  auto* volume = dynamic_cast<ScaledScene::VolumeLayer*>(content->getChildren()->objectAtIndex(0));
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->getZOrder(), 100);
}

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
  EXPECT_EQ(s->getMenuLayer()->getParent(), s->getContent());
  EXPECT_EQ(s->getMenuLayer()->getSection(), "m");
  EXPECT_NE(MenuScene::create("absent"), nullptr);
}

class VolumeKeys : public menu_test::MenuStage {
 protected:
  void SetUp() override {
    MenuStage::SetUp();
    menuScene = ScaledScene::create();
    director->replaceScene(menuScene);
    frame();
    volume = dynamic_cast<ScaledScene::VolumeLayer*>(menuScene->getContent()->getChildren()->objectAtIndex(0));
  }
  std::string shown() {
    CCNode* label = volume->getChildByTag(ScaledScene::VolumeLayer::kLabelTag);
    return label ? dynamic_cast<CCLabelTTF*>(label)->getString() : "";
  }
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
  key(kTypeVolumeUpClicked);
  EXPECT_EQ(shown(), "Volume: 100%");
  key(kTypeVolumeDownClicked);
  EXPECT_EQ(shown(), "Volume: 90%");
  EXPECT_EQ(labels(), 2) << "one label and its shadow; the earlier ones are gone";
  for (int i = 0; i < 10; ++i) key(kTypeVolumeDownClicked);
  EXPECT_EQ(shown(), "Volume: 0%");
  EXPECT_EQ(volume->getVolume(), 0.0f);
  frames(5, 0.25f);
  EXPECT_EQ(labels(), 0) << "labels fade out within a second and remove themselves";
}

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
  EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
  EXPECT_EQ(item->getLabel()->getAnchorPoint(), CCPoint(0, 0));
  item->setImageScale(3, 3);
  EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
}

TEST_F(Button, ImageScaleSizesTheItemAndTheLabelStaysCentred) {
  MenuItemFontAndSprite* item = make("b.png");
  item->setString("OK");
  item->setImageScale(2, 1);
  EXPECT_EQ(item->getContentSize(), CCSize(80, 20));
  CCNode* label = item->getLabel();
  const CCSize l = label->getContentSize();
  // The label's centre in the item's space is the image's centre.
  const CCPoint anchor = label->getAnchorPoint();
  EXPECT_NEAR(-anchor.x * l.width + l.width / 2, 40, 0.01);
  EXPECT_NEAR(-anchor.y * l.height + l.height / 2, 10, 0.01);
  item->setString("");
  EXPECT_EQ(item->getLabel()->getAnchorPoint(), CCPoint(0.5f, 0.5f)) << "an empty label gets no NaN anchor";
}

TEST_F(Button, SameImageTwiceChangesNothing) {
  MenuItemFontAndSprite* item = make("b.png");
  CCSprite* pressed = CCSprite::create("s.png");
  item->setSelectedImage(pressed);
  const unsigned children = item->getChildrenCount();
  item->setSelectedImage(pressed);
  EXPECT_EQ(item->getChildrenCount(), children);
  EXPECT_EQ(pressed->getParent(), item);
  item->setSelectedImage(CCSprite::create("b.png"));
  EXPECT_EQ(pressed->getParent(), nullptr);
}

TEST_F(Button, PressShowsTheSelectedImageAndShrinksOnlyOnce) {
  MenuItemFontAndSprite* item = make("b.png");
  frame(0);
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
  item->selected();  // a second press while the first zoom still runs
  frames(4, 0.02f);
  EXPECT_NEAR(item->getScale(), 1.8f, 1e-4);
  item->unselected();
  frames(4, 0.02f);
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
  item->setEnabled(false);
  item->setEnabled(true);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getDisabledImage()->isVisible());
  EXPECT_EQ(item->getLabel()->getChildrenCount(), 0u);
}

}  // namespace

namespace {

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
  EXPECT_EQ(kinds.size(), 26u);
  for (const char* other : {"", "Fade", "fade ", "crossfade", "flip", "fade_right"})
    EXPECT_EQ(transitionKindFromName(other), TransitionKind::None) << other;
  EXPECT_EQ(transitionKindFromName(nullptr), TransitionKind::None);
}

using Transitions = menu_test::MenuStage;

TEST_F(Transitions, UnknownOrMissingValuesChangeAtOnce) {
  gameIni("[bogus]\ntransition=sparkle,1\n[empty]\ntransition=\n");
  for (const char* section : {"bogus", "empty", "no_section"}) {
    CCScene* target = CCScene::create();
    EXPECT_EQ(createTransition(section, target), target) << section;
  }
  EXPECT_EQ(createTransition("bogus", nullptr), nullptr);
}

}  // namespace
