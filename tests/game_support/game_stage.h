#pragma once
// A game section on the headless stage, shared by the game layers' tests: the scene GameScene makes, the
// layer and HUD inside it, touches handed to the layer in board coordinates, and the shipped data read from
// the archive appended to the built game.

#include <string>

#include "framework/cocos2d.h"
#include "game/GameScene.h"
#include "menu/MenuLayer.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_render/render_fixture.h"

namespace game_support {

// The last child of parent of type T; null when there is none.
template <class T>
T* lastChildOfType(cocos2d::CCNode* parent) {
  T* found = nullptr;
  for (unsigned i = 0; i < parent->getChildrenCount(); ++i)
    if (auto* child = dynamic_cast<T*>(parent->getChildren()->objectAtIndex(i))) found = child;
  return found;
}

// Menus of the section among the node's children (the popups a layer opens).
int countPopups(cocos2d::CCNode* layer, const char* section);

// A new autoreleased touch at a point given in the coordinates of the layer's parent (the board's space).
cocos2d::CCTouch* touchAtBoardPoint(cocos2d::CCNode* layer, const cocos2d::CCPoint& point, int id = 1);

// A touch that begins (the layer must claim it) and ends on the layer without moving.
void tap(cocos2d::CCLayer* layer, cocos2d::CCTouch* touch);

// Puts game.ini into the folder as ini with its first `from` changed to `to`, and reloads it as F9 does.
void reloadChangedIni(const fixtures::ResourceFolder& folder, std::string ini, const std::string& from,
                      const std::string& to);

class GameStageTest : public fwtest::StageTest {
 protected:
  // Runs the game section's scene and returns its layer of type Layer (null when the section makes no game or
  // no such layer); hud is then the scene's HUD.
  template <class Layer>
  Layer* startGame(const char* name) {
    GameScene* game = GameScene::create(name);
    if (!game) return nullptr;
    director->replaceScene(game);
    frame(0);
    hud = lastChildOfType<MenuLayer>(game->getContent());
    return lastChildOfType<Layer>(game->getContent());
  }

  // Opens the layer's question whether to leave the game, as the HUD's button does, and runs the frame after
  // it; returns the popup (null when none opened).
  template <class Layer>
  MenuLayer* askMain(Layer* layer) {
    layer->onClick(hud, nullptr, "ask_main");
    MenuLayer* popup = lastChildOfType<MenuLayer>(layer);
    frame(0);
    return popup;
  }
  // Answers the popup with its Continue (its "close_menu" item) and runs the frame after it.
  void answerContinue(MenuLayer* popup);

  // The text of the HUD label of that id, "<none>" without one.
  std::string hudText(const char* id) const;

  MenuLayer* hud = nullptr;
};

// The shipped game.ini, images and particle files, read from the built game's archive, with a fixed seed and
// an empty data folder.
class ShippedDataTest : public GameStageTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  fixtures::ResourceFolder data;
};

}  // namespace game_support
