// A menu scene on a real window: the design area scaled into the window, its images and tints in place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/ini_store.h"
#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCDirector.h"
#include "app/menu_function.h"
#include "framework/render/GlWindow.h"
#include "framework/text/CCLabelTTF.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/transitions.h"
#include "framework/sprites/CCLayerColor.h"
#include "menu_test_support.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;
using fixtures::Pixel;

namespace {

class MenuRender : public fixtures::RenderTest {
 protected:
  // Message boxes are answered with false at once instead of being shown, so no dialog waits for
  // input during rendering.
  void SetUp() override {
    RenderTest::SetUp();
    os::setMessageBoxHandler([](const os::MessageBoxRequest&) { return false; });
  }
  // The store is emptied before the render fixture goes down, so these sections do not reach the
  // next test.
  void TearDown() override {
    menu_test::useIni("");
    os::setMessageBoxHandler(nullptr);
    RenderTest::TearDown();
  }
};

TEST_F(MenuRender, ItemsLandScaledAndCentredInTheWindow) {
  // A 200 x 160 window shows the 640 x 860 area at 160 / 860: 119 pixels wide, starting 40.5 pixels in.
  resources.write("w.png", fixtures::encodePng(64, 32, fixtures::solidRgba(64, 32, 255, 255, 255, 255)));
  menu_test::useIni(
      "[m]\npos(1)=320,430\nimage()=w.png\nscale()=4\nimagetint()=00f\n"
      "pos(2)=40,40\nimage()=w.png\nimagetint()=f00\n"
      "pos(3)=600,40\nfunction()=x\nimage()=w.png\nimagetint()=0f0\n");
  MenuScene* scene = MenuScene::create("m");
  ASSERT_NE(scene, nullptr);
  render(scene);
  // Item 1 sits at the design centre (320,430) and is scaled by 4: 256 x 128 design units, about
  // 48 x 24 pixels, over the window's centre.
  EXPECT_EQ(pixel(100, 80), (Pixel{0, 0, 255, 255})) << "centre of the window";
  // Worked: s = 160/860, about 0.186, so the area is 119 pixels wide and left = (200 - 119)/2,
  // about 40.5; item 2 at (40,40) lands on pixel (47,7), item 3 at (600,40) on (152,7).
  const float s = 160.0f / 860;
  const float left = (200 - 640 * s) / 2;
  EXPECT_EQ(pixel(int(left + 40 * s), int(40 * s)), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixel(int(left + 600 * s), int(40 * s)), (Pixel{0, 255, 0, 255}));
  // Five pixels left of the area's edge (x 35) the blue channel must be 0; the blue item spans
  // about x 76 to 124.
  EXPECT_EQ(pixel(int(left) - 5, 80)[2], 0) << "nothing outside the design area";
}

// What the player's keys do to a menu, from the SDL event on: Shift+F1 presses the back button, F9 reloads
// game.ini, Shift+F3 shows the volume.
class BackFunction : public IMenuFunction {
 public:
  // Records each function name instead of acting on it and returns true to the menu.
  bool executeFromMenu(MenuLayer*, const char* function) override {
    calls.push_back(function);
    return true;
  }
  std::vector<std::string> calls;
};

TEST_F(MenuRender, KeysFromTheWindowReachTheMenu) {
  // g_menuFunctions is global; it is copied here and assigned back at the end so go_back stays out
  // of other tests.
  const auto saved = g_menuFunctions;
  BackFunction back;
  addMenuFunction("go_back", &back);
  resources.write("game.ini", std::string("[m]\npos(1)=100,100\nfunction()=go_back\nis_back()=1\ntext()=Back\n"
                                          "pos(2)=320,600\ntext()=before\n"));
  // Loaded from the written game.ini rather than through useIni, so the F9 reload below reads the
  // rewritten file from the resource folder.
  loadGameIni(getIniStore());
  getIniStore().languageSuffix.clear();
  CCDirector* director = CCDirector::sharedDirector();
  MenuScene* scene = MenuScene::create("m");
  director->runWithScene(scene);
  director->mainLoop(0);
  // Builds a key-down event addressed to this window and has the view poll it at once, so each
  // press is handled before the next check runs.
  auto press = [&](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = view->glWindow()->id();
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    view->pollEvents();
  };
  // Item 1 is marked is_back, so Shift+F1 presses it and its go_back function is recorded.
  press(SDLK_F1, KMOD_LSHIFT);
  EXPECT_EQ(back.calls, (std::vector<std::string>{"go_back"}));
  press(SDLK_F1, KMOD_NONE);
  EXPECT_EQ(back.calls.size(), 1u) << "F1 without Shift is only a key touch";

  // The rewritten file says "after" for item 2; once F9 reloads it, the menu layer's tag-2 label
  // must read that.
  resources.write("game.ini", std::string("[m]\npos(1)=100,100\nfunction()=go_back\npos(2)=320,600\ntext()=after\n"));
  press(SDLK_F9, KMOD_NONE);
  getIniStore().languageSuffix.clear();
  auto* label = dynamic_cast<CCLabelTTF*>(scene->getMenuLayer()->getChildByTag(2));
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->getString(), "after");

  press(SDLK_F3, KMOD_RSHIFT);
  CCArray* parts = scene->getContent()->getChildren();
  // Shift+F3 is expected to leave a volume layer as the content's last child, with its label
  // present.
  auto* volume = dynamic_cast<ScaledScene::VolumeLayer*>(parts->objectAtIndex(parts->count() - 1));
  ASSERT_NE(volume, nullptr);
  EXPECT_NE(volume->getChildByTag(ScaledScene::VolumeLayer::kLabelTag), nullptr);

  // end() followed by a frame, the same shutdown order MenuStage uses.
  director->end();
  director->mainLoop(0);
  g_menuFunctions = saved;
}

// Halfway through a fade the window shows nothing but its colour: the one the value names, else black.
TEST_F(MenuRender, FadeGoesThroughItsColourOrBlack) {
  // Each transition value with the colour expected at the fade's midpoint; the malformed colour
  // xyz12 gives black, like an absent one.
  struct Case {
    const char* transition;
    Pixel colour;
  } cases[] = {
      {"fade,1,fff", {255, 255, 255, 255}},
      {"fade,1,0f0", {0, 255, 0, 255}},
      {"fade,1", {0, 0, 0, 255}},
      {"fade,1,xyz12", {0, 0, 0, 255}},
  };
  auto colourScene = [](GLubyte r, GLubyte g, GLubyte b) {
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(r, g, b, 255)));
    return scene;
  };
  CCDirector* director = CCDirector::sharedDirector();
  // Red before and blue after, so a centre pixel that is neither shows the fade colour by itself.
  director->runWithScene(colourScene(255, 0, 0));
  director->mainLoop(0);
  for (const Case& c : cases) {
    menu_test::useIni(std::string("[s]\ntransition=") + c.transition + "\n");
    // Each round starts from a fresh red scene, so the previous case's transition is over before
    // the next begins.
    director->replaceScene(colourScene(255, 0, 0));
    director->mainLoop(0);
    director->replaceScene(createTransition("s", colourScene(0, 0, 255)));
    director->mainLoop(0);
    director->mainLoop(0);  // the fade's clock starts
    // Five steps of 0.1 s reach 0.5 s, half of the one-second fade.
    for (int i = 0; i < 5; ++i) director->mainLoop(0.1f);
    render(director->getRunningScene());
    const Pixel seen = pixel(kWidth / 2, kHeight / 2);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(seen[channel], c.colour[channel], 24) << c.transition << " channel " << channel;
    // Eight more steps reach 1.3 s, past the fade's end, before the next case replaces the scene.
    for (int i = 0; i < 8; ++i) director->mainLoop(0.1f);
    // Drains the autorelease pool so the scenes made in this round are released.
    CCPoolManager::sharedPoolManager()->pop();
  }
  director->end();
  director->mainLoop(0);
}

}  // namespace
