#pragma once
// A headless stage for menu tests: the program's store loaded from a game.ini written into a scratch resource
// folder (so reloads read it again), small images beside it, a 640 x 860 director stepped with explicit dt.
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "framework/cocos2d.h"
#include "menu_test_support.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

namespace menu_test {

class MenuStage : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    resources_ = std::make_unique<fixtures::ResourceFolder>();
    resources_->write("b.png", fixtures::encodePng(40, 20, fixtures::solidRgba(40, 20, 200, 0, 0, 255)));
    resources_->write("s.png", fixtures::encodePng(40, 20, fixtures::solidRgba(40, 20, 0, 200, 0, 255)));
    resources_->write("big.png", fixtures::encodePng(64, 32, fixtures::solidRgba(64, 32, 0, 0, 200, 255)));
    director = cocos2d::CCDirector::sharedDirector();
    director->setWinSize(cocos2d::CCSize(width_, height_));
    scene = cocos2d::CCScene::create();
    director->runWithScene(scene);
    frame(0);
  }
  void TearDown() override {
    director->end();
    frame(0);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    resources_.reset();
    MenuTest::TearDown();
  }

  // Writes game.ini and loads it as the game does.
  void gameIni(const std::string& text) {
    resources_->write("game.ini", text);
    IniStore& store = getIniStore();
    loadGameIni(store);
    store.languageSuffix.clear();
  }

  void frame(float dt = 1.0f / 60) { director->mainLoop(dt); }
  void frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) frame(dt);
  }

  // A touch at a point of the 640 x 860 window (GL coordinates), or a key arriving as a touch.
  static cocos2d::CCTouch* touchAt(float x, float y, int id = 0) {
    auto* touch = new cocos2d::CCTouch();
    touch->autorelease();
    touch->setTouchInfo(id, x, 860 - y);
    return touch;
  }
  static cocos2d::CCTouch* keyTouch(int key) {
    cocos2d::CCTouch* touch = touchAt(0, 860, key);
    touch->setKeyTouch(true);
    return touch;
  }
  void begin(cocos2d::CCTouch* touch) { dispatch(touch, &cocos2d::CCTouchDispatcher::touchesBegan); }
  void end(cocos2d::CCTouch* touch) { dispatch(touch, &cocos2d::CCTouchDispatcher::touchesEnded); }
  void tap(float x, float y) {
    cocos2d::CCTouch* touch = touchAt(x, y);
    begin(touch);
    end(touch);
  }
  void key(unsigned int kind) { director->getKeypadDispatcher()->dispatchKeypadMSG(kind); }

  fwtest::RecordingApplication application;
  cocos2d::CCDirector* director = nullptr;
  cocos2d::CCScene* scene = nullptr;
  float width_ = 640;
  float height_ = 860;
  std::unique_ptr<fixtures::ResourceFolder> resources_;

 private:
  void dispatch(cocos2d::CCTouch* touch, void (cocos2d::CCTouchDispatcher::*phase)(cocos2d::CCSet*, cocos2d::CCEvent*)) {
    cocos2d::CCSet* set = cocos2d::CCSet::create();
    set->addObject(touch);
    (director->getTouchDispatcher()->*phase)(set, nullptr);
  }
};

}  // namespace menu_test
