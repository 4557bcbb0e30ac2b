// Menu layers on a headless stage: what a section builds, rebuilds on reload, the click road, the keys, the
// automatic click, input fields and the priorities that make popups modal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ad_mode.h"
#include "app/data_folder.h"
#include "app/menu_function.h"
#include "app/sound_setting.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/text/CCTextFieldTTF.h"
#include "menu/MenuItemFontAndSprite.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu_stage.h"
#include "os/url_opener.h"

using namespace cocos2d;

namespace {

// Serves both as a registered menu function and as a layer's click owner, logging each call into
// the shared calls as "name:function" or "owner:function"; in the click-road test a false return
// from executeFromMenu lets the click go on to the owner.
class Recorder : public IMenuFunction, public IClickCallback {
 public:
  Recorder(std::string name, bool takes) : name_(std::move(name)), takes_(takes) {}
  bool executeFromMenu(MenuLayer*, const char* function) override {
    calls.push_back(name_ + ":" + function);
    return takes_;
  }
  void onClick(MenuLayer*, CCObject*, const char* function) override { calls.push_back("owner:" + std::string(function)); }
  // Shared by every instance, so SetUp empties it before each test.
  static std::vector<std::string> calls;

 private:
  std::string name_;
  bool takes_;
};
std::vector<std::string> Recorder::calls;

class MenuLayerStage : public menu_test::MenuStage {
 protected:
  // The global registry is saved and emptied so that each test sees only its own registrations,
  // and opened URLs are recorded in opened instead of being opened.
  void SetUp() override {
    MenuStage::SetUp();
    savedFunctions_ = g_menuFunctions;
    g_menuFunctions.clear();
    Recorder::calls.clear();
    os::setUrlOpenHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The handler is cleared before the registry is restored and the stage is torn down.
  void TearDown() override {
    os::setUrlOpenHandler(nullptr);
    g_menuFunctions = savedFunctions_;
    MenuStage::TearDown();
  }
  // A layer of section on the running scene.
  MenuLayer* show(const char* section, IClickCallback* owner = nullptr, int z = 0) {
    // owner becomes the layer's click callback; z goes to addChild, and the popup tests pass a
    // higher z for the popup layer.
    MenuLayer* layer = MenuLayer::create(section, owner);
    scene->addChild(layer, z);
    return layer;
  }
  // Buttons are children of the layer's menu node, while the other kinds are direct children of
  // the layer found by tag.
  static CCNode* button(MenuLayer* layer, int tag) { return layer->getMenu()->getChildByTag(tag); }

  std::vector<std::string> opened;
  std::map<std::string, IMenuFunction*> savedFunctions_;
};

const char* const kFnt =
    "info face=\"t\" size=8\ncommon lineHeight=10 base=8 scaleW=40 scaleH=20 pages=1\npage id=0 file=\"b.png\"\n"
    "chars count=1\nchar id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";

// Each pos(n) starts item n, and n becomes the node's tag; item 6 names an image that cannot be
// read and item 7 an unknown type, so neither builds a node.
TEST_F(MenuLayerStage, BuildsEveryKindWithTagPositionAnchorAndZ) {
  resources_->write("t.fnt", std::string(kFnt));
  gameIni(
      "[m]\nfontsize=20\n"
      "pos(1)=100,200\nfunction()=exit\nimage()=b.png,2,3\ntext()=Go\n"
      "pos(2)=50,60\ntype()=input\ntext()=Name\nalign()=lb\nz()=-3\n"
      "pos(3)=70,80\nfont()=t.fnt\ntext()=AA\nz()=5\n"
      "pos(4)=90,100\nfont()=Arial\ntext()=Hello\nrotation()=30\nscale()=2,3\n"
      "pos(5)=110,120\nimage()=b.png\nimagetint()=f008\n"
      "pos(6)=0,0\nimage()=missing.png\n"
      "pos(7)=0,0\ntype()=sprite\n");
  MenuLayer* layer = show("m");
  auto* go = dynamic_cast<MenuItemFontAndSprite*>(button(layer, 1));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->getPosition(), CCPoint(100, 200));
  EXPECT_EQ(go->getContentSize(), CCSize(80, 60));
  EXPECT_EQ(go->getFontSize(), 20u);
  auto* field = dynamic_cast<CCTextFieldTTF*>(layer->getChildByTag(2));
  ASSERT_NE(field, nullptr);
  EXPECT_STREQ(field->getPlaceHolder(), "Name");
  EXPECT_EQ(field->getAnchorPoint(), CCPoint(0, 0));
  EXPECT_EQ(field->getZOrder(), -3);
  auto* bitmap = dynamic_cast<CCLabelBMFont*>(layer->getChildByTag(3));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->getZOrder(), 5);
  auto* text = dynamic_cast<CCLabelTTF*>(layer->getChildByTag(4));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(dynamic_cast<CCTextFieldTTF*>(text), nullptr);
  EXPECT_STREQ(text->getString(), "Hello");
  EXPECT_EQ(text->getRotation(), 30.0f);
  EXPECT_EQ(text->getScaleX(), 2.0f);
  EXPECT_EQ(text->getScaleY(), 3.0f);
  EXPECT_EQ(text->getZOrder(), 5) << "z runs on";
  auto* sprite = dynamic_cast<CCSprite*>(layer->getChildByTag(5));
  ASSERT_NE(sprite, nullptr);
  // imagetint f008 gives red, and its fourth digit 8 becomes alpha 0x88 = 136.
  EXPECT_EQ(sprite->getColor(), ccc3(255, 0, 0));
  EXPECT_EQ(sprite->getOpacity(), 136);
  EXPECT_EQ(layer->getChildByTag(6), nullptr) << "unreadable image";
  EXPECT_EQ(layer->getChildByTag(7), nullptr) << "unknown type";
  auto* menu = dynamic_cast<MenuLayerMenu*>(layer->getChildByTag(kMenuNodeTag));
  ASSERT_NE(menu, nullptr);
  // Only item 1 has a function, so the menu holds a single child.
  EXPECT_EQ(menu->getChildrenCount(), 1u);
  // At popup level 0 the menu node's priority is the negation of the layer's menu priority, 128.
  EXPECT_EQ(menu->priority, -128);
  EXPECT_EQ(layer->getMenuPriority(), 128);
}

// The section-level imagetint "ccc,fff" colours the normal image ccc (204) and the selected and
// disabled images fff, and tint 0f08 gives the label green at opacity 136.
TEST_F(MenuLayerStage, ButtonsTakeImagesScaleTintsAndFallBackToText) {
  gameIni(
      "[m]\nimagetint=ccc,fff\ntint=0f08\n"
      "pos(1)=0,0\nfunction()=a\nimage()=b.png,140,140\nimage_selected()=s.png\ntext()=x\n"
      "pos(2)=0,0\nfunction()=b\nimage()=missing.png\ntext()=Text only\n");
  MenuLayer* layer = show("m");
  auto* a = dynamic_cast<MenuItemFontAndSprite*>(button(layer, 1));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->getNormalImage(), nullptr);
  ASSERT_NE(a->getSelectedImage(), nullptr);
  // A disabled image is built although no image_disabled key is given.
  ASSERT_NE(a->getDisabledImage(), nullptr);
  EXPECT_EQ(a->getNormalImage()->getScaleX(), 140.0f);
  EXPECT_EQ(a->getDisabledImage()->getScaleY(), 140.0f);
  EXPECT_EQ(dynamic_cast<CCSprite*>(a->getNormalImage())->getColor(), ccc3(204, 204, 204));
  EXPECT_EQ(dynamic_cast<CCSprite*>(a->getSelectedImage())->getColor(), ccc3(255, 255, 255));
  EXPECT_EQ(dynamic_cast<CCSprite*>(a->getDisabledImage())->getColor(), ccc3(255, 255, 255));
  EXPECT_EQ(a->getColor(), ccc3(0, 255, 0));
  EXPECT_EQ(a->getOpacity(), 136);
  auto* b = dynamic_cast<MenuItemFontAndSprite*>(button(layer, 2));
  ASSERT_NE(b, nullptr);
  // The missing image leaves button 2 with only its label, and the button takes the label's size.
  EXPECT_EQ(b->getNormalImage(), nullptr);
  EXPECT_EQ(b->getContentSize(), b->getLabel()->getContentSize());
  EXPECT_GT(b->getContentSize().width, 0);
}

TEST_F(MenuLayerStage, AMissingSectionBuildsAnEmptyLayer) {
  gameIni("[other]\npos(1)=0,0\n");
  MenuLayer* layer = show("nothing_here");
  ASSERT_NE(layer->getMenu(), nullptr);
  EXPECT_EQ(layer->getMenu()->getChildrenCount(), 0u);
  // The menu node is the layer's only child.
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  // Ticking a few frames over the empty layer must not fail.
  frames(3);
}

// Each popup level adds 10 to the layer's menu priority, giving 128, 138 and 148 for levels 0, 1
// and 2, and the menu node gets the negated value.
TEST_F(MenuLayerStage, PopupLevelSetsThePriorities) {
  gameIni("[p]\npopup=1\npos(1)=0,0\nfunction()=x\n[q]\npopup=2\n");
  EXPECT_EQ(dynamic_cast<MenuLayerMenu*>(show("p")->getMenu())->priority, -138);
  EXPECT_EQ(show("p")->getMenuPriority(), 138);
  EXPECT_EQ(show("q")->getMenuPriority(), 148);
}

// After the reload, index 1 turns from a label into an image, index 2 from a label into a button,
// index 3 stays a button, and index 4 is no longer in the section.
TEST_F(MenuLayerStage, ReloadRebuildsInPlace) {
  gameIni(
      "[m]\npos(1)=0,0\ntext()=label\npos(2)=0,0\ntext()=becomes button\npos(3)=0,0\nfunction()=b\n"
      "pos(4)=0,0\ntext()=stays\n");
  MenuLayer* layer = show("m");
  CCNode* label = layer->getChildByTag(1);
  CCNode* oldButton = button(layer, 3);
  CCNode* stays = layer->getChildByTag(4);
  resources_->write("game.ini",
                    "[m]\npos(1)=0,0\nimage()=b.png\npos(2)=0,0\nfunction()=x\npos(3)=0,0\nfunction()=b\n");
  reloadAll();
  getIniStore().languageSuffix.clear();
  EXPECT_EQ(layer->getChildByTag(1), label) << "a TTF label is a sprite: reused";
  EXPECT_NE(dynamic_cast<CCSprite*>(label)->getTexture(), nullptr);
  // The old label for index 2 is gone from the layer, and a button with that tag now sits in the
  // menu.
  EXPECT_EQ(layer->getChildByTag(2), nullptr);
  EXPECT_NE(dynamic_cast<MenuItemFontAndSprite*>(button(layer, 2)), nullptr);
  ASSERT_NE(button(layer, 3), nullptr);
  EXPECT_NE(button(layer, 3), oldButton) << "buttons are made anew";
  EXPECT_EQ(layer->getChildByTag(4), stays) << "an index that is gone leaves its node";
  // Buttons 2 and 3 are all the menu holds after the rebuild.
  EXPECT_EQ(layer->getMenu()->getChildrenCount(), 2u);
}

// Two nodes share id "same": the direct child (tag 2) is found before button 1 in the menu, and
// "button" does not find id "Button".
TEST_F(MenuLayerStage, FindsNodesByIdAndFunctionChildrenFirst) {
  gameIni(
      "[m]\npos(1)=0,0\nfunction()=f\nid()=same\npos(2)=0,0\ntext()=t\nid()=same\npos(3)=0,0\nfunction()=g\n"
      "id()=Button\n");
  MenuLayer* layer = show("m");
  EXPECT_EQ(layer->findNodeById("same"), layer->getChildByTag(2));
  EXPECT_EQ(layer->findNodeById("Button"), button(layer, 3));
  EXPECT_EQ(layer->findNodeById("button"), nullptr);
  EXPECT_EQ(layer->findNodeByFunction("f"), button(layer, 1));
  EXPECT_EQ(layer->findNodeByFunction("nothing"), nullptr);
}

// ---------------------------------------------------------------- the click road

TEST_F(MenuLayerStage, RegistryExactThenPrefixThenOwner) {
  // Button 1 matches only the "game,*" prefix entry, button 2 the exact "run_test" entry, and
  // button 3 no entry at all.
  gameIni(
      "[m]\npos(1)=0,0\nfunction()=game,game_orig\npos(2)=0,0\nfunction()=run_test\n"
      "pos(3)=0,0\nfunction()=next_level\n");
  // The prefix entry takes its click, so the owner never sees game,game_orig; the exact entry
  // returns false, so run_test goes on to the owner.
  Recorder prefix("game,*", true), exact("run_test", false), owner("owner", false);
  addMenuFunction("game,*", &prefix);
  addMenuFunction("run_test", &exact);
  MenuLayer* layer = show("m", &owner);
  for (int tag = 1; tag <= 3; ++tag) layer->onItemClicked(button(layer, tag));
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"game,*:game,game_orig", "run_test:run_test",
                                                       "owner:run_test", "owner:next_level"}));
  // With no click callback, a function that no registry entry handles goes nowhere.
  layer->setClickCallback(nullptr);
  layer->onItemClicked(button(layer, 3));
  EXPECT_EQ(Recorder::calls.size(), 4u);
}

TEST_F(MenuLayerStage, UrlsOnlyForWebAddresses) {
  // The store variable is unset so that url_store gets the default search address.
  test_support::ScopedEnv store("BRELLOQUIN_STORE", std::nullopt);
  gameIni(
      "[m]\npos(1)=0,0\nfunction()=url_store\npos(2)=0,0\nfunction()=url,https://example.com/x\n"
      "pos(3)=0,0\nfunction()=url,file:///etc/passwd\n");
  Recorder owner("owner", false);
  MenuLayer* layer = show("m", &owner);
  for (int tag = 1; tag <= 3; ++tag) layer->onItemClicked(button(layer, tag));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.ostrevale.com/store/search?q=pub:Ostrevale",
                                              "https://example.com/x"}));
  EXPECT_TRUE(Recorder::calls.empty()) << "built-in functions never reach the owner";
}

// The label text comes from the [localization] keys and not from text(); each click flips the
// setting and relabels the same item.
TEST_F(MenuLayerStage, SoundToggleFlipsTheSettingAndItsLabel) {
  gameIni(
      "[localization]\nsound_on=Sound: on\nsound_off=Sound: off\n"
      "[m]\npos(1)=0,0\nfunction()=toggle_sound\ntext()=whatever\n");
  setSoundOn(true);
  MenuLayer* layer = show("m");
  auto* item = dynamic_cast<MenuItemFontAndSprite*>(button(layer, 1));
  auto label = [&] { return std::string(dynamic_cast<CCLabelTTF*>(item->getLabel())->getString()); };
  EXPECT_EQ(label(), "Sound: on");
  layer->onItemClicked(item);
  EXPECT_FALSE(isSoundOn());
  EXPECT_EQ(label(), "Sound: off");
  std::string bytes;
  // Turning sound off writes the setting as a one-byte data file holding zero; 16 is the read
  // limit.
  ASSERT_TRUE(readDataFile("audio", bytes, 16));
  EXPECT_EQ(bytes, std::string(1, '\0'));
  layer->onItemClicked(item);
  EXPECT_TRUE(isSoundOn());
  EXPECT_EQ(label(), "Sound: on");
}

// menu,target replaces the running scene once frames have run; menu,no_such opens a scene for a
// section that does not exist, which has an empty menu.
TEST_F(MenuLayerStage, MenuFunctionReplacesTheSceneAndExitEndsTheDirector) {
  gameIni("[m]\npos(1)=0,0\nfunction()=menu,target\npos(2)=0,0\nfunction()=menu,no_such\n"
          "pos(3)=0,0\nfunction()=exit\n[target]\npos(1)=1,1\ntext()=here\n");
  MenuLayer* layer = show("m");
  layer->onItemClicked(button(layer, 1));
  frames(2);
  auto* target = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getSection(), "target");
  ASSERT_NE(target->getMenuLayer(), nullptr);
  EXPECT_NE(target->getMenuLayer()->getChildByTag(1), nullptr);

  MenuLayer* next = target->getMenuLayer();
  next->onItemClicked(next->getChildByTag(1));  // a label "clicked" by hand: no function, nothing happens
  gameIni("[target]\npos(1)=0,0\nfunction()=menu,no_such\npos(2)=0,0\nfunction()=exit\n");
  // buildMenu reads the changed ini for the layer's section again.
  next->buildMenu();
  next->onItemClicked(button(next, 1));
  frames(2);
  auto* empty = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getSection(), "no_such");
  EXPECT_EQ(empty->getMenuLayer()->getMenu()->getChildrenCount(), 0u);
  gameIni("[no_such]\npos(1)=0,0\nfunction()=exit\n");
  empty->getMenuLayer()->buildMenu();
  empty->getMenuLayer()->onItemClicked(button(empty->getMenuLayer(), 1));
  // exit takes effect only on the following frame, so the director has not ended yet.
  EXPECT_FALSE(director->hasEnded());
  frame();
  EXPECT_TRUE(director->hasEnded());
}

// close_menu detaches the popup during the very touch that clicked it, but the layer is freed only
// after later frames; the HUD below then receives touches again.
TEST_F(MenuLayerStage, CloseMenuRemovesThePopupFromInsideItsOwnTouch) {
  gameIni("[hud]\npos(1)=100,100\nfunction()=hud\nimage()=b.png\n"
          "[popup]\npopup=1\npos(1)=300,400\nfunction()=close_menu\nimage()=b.png\n");
  Recorder owner("owner", false);
  show("hud", &owner);
  frame();
  const int before = MenuLayer::getLiveCount();
  MenuLayer* popup = show("popup", &owner, 10);
  frame();
  EXPECT_EQ(MenuLayer::getLiveCount(), before + 1);
  // 20 across and 10 up from the button's position lands inside it.
  tap(300 + 20, 400 + 10);
  EXPECT_EQ(popup->getParent(), nullptr);
  frames(2);
  // Two frames bring the live count back, so the detached popup has been freed.
  EXPECT_EQ(MenuLayer::getLiveCount(), before);
  tap(100 + 20, 100 + 10);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"owner:hud"}));
}

// ---------------------------------------------------------------- keys, priorities, automatic click

TEST_F(MenuLayerStage, APopupIsModalForTouchesAndTheBackKey) {
  // With the popup on top, a tap on the HUD's button and a tap on empty space both reach nobody,
  // and the back key clicks the popup's first back button, leave, rather than second_back or the
  // HUD's.
  gameIni("[hud]\npos(1)=100,100\nfunction()=hud\nimage()=b.png\nis_back()=1\n"
          "[popup]\npopup=1\npos(1)=300,400\nfunction()=stay\nimage()=b.png\npos(2)=300,300\nfunction()=leave\n"
          "image()=b.png\nis_back()=1\npos(3)=300,200\nfunction()=second_back\nimage()=b.png\nis_back()=1\n");
  Recorder owner("owner", false);
  show("hud", &owner);
  show("popup", &owner, 10);
  frame();
  tap(100 + 20, 100 + 10);   // on the HUD's button, outside the popup's
  tap(600, 800);             // nowhere
  EXPECT_TRUE(Recorder::calls.empty());
  key(kTypeBackClicked);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"owner:leave"}));
  tap(300 + 20, 400 + 10);
  EXPECT_EQ(Recorder::calls.back(), "owner:stay");
}

// The back key clicks the first is_back button in index order and is reported as handled even in a
// section with no back button.
TEST_F(MenuLayerStage, BackKeyClicksTheFirstBackButtonAndIsAlwaysTaken) {
  gameIni("[m]\npos(1)=0,0\nfunction()=ask_main\nis_back()=1\npos(2)=0,0\nfunction()=undo\nis_back()=1\n"
          "[none]\npos(1)=0,0\nfunction()=x\n");
  Recorder owner("owner", false);
  MenuLayer* layer = show("m", &owner);
  EXPECT_TRUE(layer->keyBackClicked());
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"owner:ask_main"}));
  EXPECT_TRUE(show("none", &owner)->keyBackClicked());
  EXPECT_EQ(Recorder::calls.size(), 1u);
}

// Both keys reread game.ini from the resources and rebuild the shown layer in place.
TEST_F(MenuLayerStage, MenuKeyAndF9ReloadGameIni) {
  gameIni("[m]\npos(1)=0,0\ntext()=before\n");
  MenuLayer* layer = show("m");
  frame();
  resources_->write("game.ini", "[m]\npos(1)=0,0\ntext()=after menu key\n");
  key(kTypeMenuClicked);
  EXPECT_STREQ(dynamic_cast<CCLabelTTF*>(layer->getChildByTag(1))->getString(), "after menu key");
  resources_->write("game.ini", "[m]\npos(1)=0,0\ntext()=after F9\n");
  begin(keyTouch(120));
  EXPECT_STREQ(dynamic_cast<CCLabelTTF*>(layer->getChildByTag(1))->getString(), "after F9");
}

// auto_click on a label does nothing, in this section or in [labels]; the button fires 0.5 s after
// the build, so not at 0.25 s but at 0.5 s, once only, until a rebuild starts the timer again.
TEST_F(MenuLayerStage, AutomaticClickOncePerBuildAndOnlyForButtons) {
  gameIni("[m]\npos(1)=0,0\ntext()=label\nauto_click()=0.2\npos(2)=0,0\nfunction()=auto\nauto_click()=0.5\n"
          "[labels]\npos(1)=0,0\ntext()=x\nauto_click()=0.1\n");
  Recorder owner("owner", false);
  MenuLayer* layer = show("m", &owner);
  show("labels", &owner);
  frame(0.25f);
  EXPECT_TRUE(Recorder::calls.empty());
  frame(0.25f);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"owner:auto"}));
  frames(10, 0.25f);
  EXPECT_EQ(Recorder::calls.size(), 1u);
  layer->buildMenu();
  frames(3, 0.25f);
  EXPECT_EQ(Recorder::calls.size(), 2u) << "a rebuild re-arms the timer";
}

// The stage is idle only while no automatic click is pending: the 0.3 s click fires within two
// 0.25 s frames, and detaching the layer drops its pending click.
TEST_F(MenuLayerStage, OnlyAPendingAutomaticClickKeepsTheFramesGoing) {
  gameIni("[still]\npos(1)=0,0\nfunction()=x\n[auto]\npos(1)=0,0\nfunction()=auto\nauto_click()=0.3\n");
  Recorder owner("owner", false);
  show("still", &owner);
  frame();
  EXPECT_TRUE(director->isStageIdle()) << "a menu nobody touches needs no frames";
  MenuLayer* layer = show("auto", &owner);
  frame();
  EXPECT_FALSE(director->isStageIdle());
  frames(2, 0.25f);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"owner:auto"}));
  EXPECT_TRUE(director->isStageIdle());
  layer->buildMenu();
  EXPECT_FALSE(director->isStageIdle()) << "a rebuild re-arms the click";
  layer->removeFromParentAndCleanup(true);
  EXPECT_TRUE(director->isStageIdle()) << "a layer off the stage clicks nothing";
}

// A touch on the field attaches it to the IME, and typed text goes into it; a key event, or a
// touch the menu takes for a button, keeps it attached, and only a plain touch elsewhere detaches
// it.
TEST_F(MenuLayerStage, InputFieldsAttachOnTouchAndLetGoOnARealTouchElsewhere) {
  gameIni("[m]\nfontsize=20\npos(1)=320,400\ntype()=input\ntext()=Your name\ntextsize()=200,40\n"
          "pos(2)=100,100\nfunction()=x\nimage()=b.png\n");
  Recorder owner("owner", false);
  MenuLayer* layer = show("m", &owner);
  frame();
  auto* field = dynamic_cast<CCTextFieldTTF*>(layer->getChildByTag(1));
  ASSERT_NE(field, nullptr);
  begin(touchAt(320, 400));
  EXPECT_EQ(layer->getAttachedField(), field);
  CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("Ann", 3);
  EXPECT_STREQ(field->getString(), "Ann");
  begin(keyTouch('Q'));
  EXPECT_EQ(layer->getAttachedField(), field) << "a key is no touch elsewhere";
  tap(100 + 20, 100 + 10);
  EXPECT_EQ(layer->getAttachedField(), field) << "the menu takes a touch on a button first";
  begin(touchAt(600, 800));
  EXPECT_EQ(layer->getAttachedField(), nullptr);
  begin(touchAt(320, 400));
  EXPECT_EQ(layer->getAttachedField(), field);
  // Removing the layer must also detach its field from the IME dispatcher.
  layer->removeFromParentAndCleanup(true);
  EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
}

// Outside ad mode both banner ids are skipped: no button and no picture; in ad mode the banner
// bobs up 25 after 0.5 s, 50 after 1 s, and is back at its start after 2 s.
TEST_F(MenuLayerStage, BannerOnlyInAdModeAndItBobs) {
  gameIni("[m]\npos(1)=100,-40\nid()=banner_click\nfunction()=url,https://example.com/\nimage()=b.png\n"
          "pos(2)=300,-40\nid()=banner_click_picture\nimage()=b.png\n");
  MenuLayer* plain = show("m");
  EXPECT_EQ(plain->getMenu()->getChildrenCount(), 0u);
  EXPECT_EQ(plain->getChildByTag(2), nullptr);
  g_adMode = true;
  MenuLayer* ad = show("m");
  CCNode* banner = button(ad, 1);
  ASSERT_NE(banner, nullptr);
  frame(0);
  frames(2, 0.25f);
  EXPECT_NEAR(banner->getPositionY(), -40 + 25, 0.5);
  frames(2, 0.25f);
  EXPECT_NEAR(banner->getPositionY(), -40 + 50, 0.5);
  frames(4, 0.25f);
  EXPECT_NEAR(banner->getPositionY(), -40, 0.5);
  CCNode* picture = ad->getChildByTag(2);
  // The rebuild runs in ad mode; g_adMode is reset right afterwards so later tests start out of ad
  // mode.
  ad->buildMenu();
  g_adMode = false;
  EXPECT_EQ(ad->getChildByTag(2), picture);
  EXPECT_EQ(picture->numberOfRunningActions(), 1u) << "a rebuild does not add a second bobbing";
}

TEST_F(MenuLayerStage, EveryLayerRegistersForReloadAndCountsItself) {
  // Counted relative to the start, since other layers may still be alive from the stage.
  const int before = MenuLayer::getLiveCount();
  MenuLayer* layer = show("x");
  frame();
  EXPECT_EQ(MenuLayer::getLiveCount(), before + 1);
  // While on the stage the layer is one of the reload listeners, and removing it also unregisters
  // it.
  EXPECT_EQ(g_reloadListeners.count(layer), 1u);
  layer->removeFromParentAndCleanup(true);
  frame();
  EXPECT_EQ(MenuLayer::getLiveCount(), before);
  EXPECT_EQ(g_reloadListeners.count(layer), 0u);
}

TEST_F(MenuLayerStage, ALayerThatNeverReachesTheStageIsFreedWithItsOwner) {
  // The layer is made but never added to a scene, so only the autorelease pool holds it.
  const int before = MenuLayer::getLiveCount();
  MenuLayer::create("x", nullptr);  // as a scene whose set-up failed after making its HUD
  // Popping the pool frees the layer, and the live count has to come back to where it was.
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(MenuLayer::getLiveCount(), before);
}

}  // namespace
