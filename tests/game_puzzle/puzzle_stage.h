#pragma once
// A headless stage for the puzzle layers: the shipped game.ini from the resource archive, a 640 x 860 window,
// scenes run by the director with explicit frame steps, and touches given in squares of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "framework/cocos2d.h"
#include "game/LevelTwisted.h"
#include "menu/MenuLayer.h"
#include "menu/ScaledScene.h"
#include "puzzle_fixture.h"
#include "tests/game_support/game_stage.h"

namespace puzzle_test {

class PuzzleStage : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    cocos2d::CCFileUtils::sharedFileUtils()->setArchivePath(RESOURCE_ARCHIVE);
    loadGameIni(getIniStore());
    director = cocos2d::CCDirector::sharedDirector();
    director->setWinSize(cocos2d::CCSize(640, 860));
    touch = new cocos2d::CCTouch();
  }
  void TearDown() override {
    touch->release();
    director->end();
    frame(0);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCFileUtils::sharedFileUtils()->setArchivePath("");
    DataFolderTest::TearDown();
  }

  void frame(float dt = 1.0f / 60) { director->mainLoop(dt); }
  void frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) frame(dt);
  }
  void run(cocos2d::CCScene* scene) {
    if (director->getRunningScene())
      director->replaceScene(scene);
    else
      director->runWithScene(scene);
    frame(0);
  }

  // A scene with a HUD of section hudSection and the puzzle layer for name, running; level text goes to the
  // data folder file first (none when empty).
  LevelTwisted* start(const std::string& name, const std::string& levelText, bool editing,
                      const char* hudSection = "menu_game") {
    if (!levelText.empty()) test_support::writeFile(dataPath(name), "[" + name + "]\n" + levelText);
    ScaledScene* scene = ScaledScene::create();
    hud = MenuLayer::create(hudSection, nullptr);
    scene->getContent()->addChild(hud);
    layer = LevelTwisted::create(name.c_str(), hud, editing);
    scene->getContent()->addChild(layer);
    run(scene);
    return layer;
  }
  // Plays: the level information popup of the first frame is closed at once.
  LevelTwisted* play(const std::string& levelText) {
    start("level1", levelText, false);
    frame();
    closePopup();
    return layer;
  }
  void closePopup() {
    if (MenuLayer* popup = layer->getOpenPopup()) popup->removeFromParentAndCleanup(true);
  }

  // The finger at (x, y) in squares of the layer's board.
  void place(float x, float y) {
    const cocos2d::CCPoint world = layer->convertToWorldSpace(cocos2d::CCPoint(x * 80, y * 80));
    touch->setTouchInfo(1, world.x, director->getWinSize().height - world.y);
  }
  bool down(float x, float y) {
    place(x, y);
    return layer->ccTouchBegan(touch, nullptr);
  }
  void move(float x, float y) {
    place(x, y);
    layer->ccTouchMoved(touch, nullptr);
  }
  void up() { layer->ccTouchEnded(touch, nullptr); }
  // A drag from the centre of one square to a point, lifted there.
  void drag(int column, int row, float x, float y) {
    down(column + 0.5f, row + 0.5f);
    move(x, y);
    up();
  }

  // The last child of type T in the running scene's content; null when no scaled scene runs.
  template <class T>
  T* runningChild() {
    auto* scene = dynamic_cast<ScaledScene*>(director->getRunningScene());
    return scene ? game_support::lastChildOfType<T>(scene->getContent()) : nullptr;
  }

  std::string hudText(const char* id) { return nodeText(hud->findNodeById(id)); }
  static std::string nodeText(cocos2d::CCNode* node) {
    auto* label = dynamic_cast<cocos2d::CCLabelProtocol*>(node);
    return label && label->getString() ? label->getString() : "<none>";
  }
  std::string popupSection() {
    MenuLayer* popup = layer->getOpenPopup();
    return popup ? popup->getSection() : "";
  }
  // The highest z of the layer's board: its stones, wall markers and anything else that is no popup.
  int boardTopZ() {
    int top = INT_MIN;
    cocos2d::CCObject* child = nullptr;
    CCARRAY_FOREACH(layer->getChildren(), child) {
      auto* node = dynamic_cast<cocos2d::CCNode*>(child);
      if (node && !dynamic_cast<MenuLayer*>(node)) top = std::max(top, node->getZOrder());
    }
    return top;
  }
  int hiddenStones() {
    int count = 0;
    for (int c = 0; c < kPuzzleColumns; ++c)
      for (int r = 0; r < kPuzzleRows; ++r)
        if (auto* stone = layer->stoneAt(c, r)) count += stone->isHidden();
    return count;
  }

  cocos2d::CCDirector* director = nullptr;
  cocos2d::CCTouch* touch = nullptr;
  MenuLayer* hud = nullptr;
  LevelTwisted* layer = nullptr;
};

}  // namespace puzzle_test
