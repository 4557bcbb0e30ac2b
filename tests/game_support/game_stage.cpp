/*
 * Helpers for the game-layer tests. They count popup menus among a layer's children, turn points
 * in the board's space into touches and tap with them, rewrite and reload game.ini, answer a popup
 * and read HUD labels. A touch's y is flipped against the window height, because the touch takes y
 * counted from the top. ShippedDataTest sets its environment, seed, sound and archive after the
 * base setup, and undoes them after the base teardown.
 */
#include "tests/game_support/game_stage.h"

#include <cstdlib>

#include "app/ini_store.h"
#include "app/reload_registry.h"
#include "app/sound_setting.h"
#include "game/particle_cache.h"

USING_NS_CC;

namespace game_support {

int countPopups(CCNode* layer, const char* section) {
  int count = 0;
  for (unsigned i = 0; i < layer->getChildrenCount(); ++i)
    if (auto* menu = dynamic_cast<MenuLayer*>(layer->getChildren()->objectAtIndex(i)))
      count += menu->getSection() == section;
  return count;
}

CCTouch* touchAtBoardPoint(CCNode* layer, const CCPoint& point, int id) {
  const CCPoint world = layer->getParent()->convertToWorldSpace(point);
  // The touch is autoreleased, so callers need not release it; it lives only until the pool
  // drains.
  auto* touch = new CCTouch();
  touch->autorelease();
  touch->setTouchInfo(id, world.x, CCDirector::sharedDirector()->getWinSize().height - world.y);
  return touch;
}

void tap(CCLayer* layer, CCTouch* touch) {
  // The end is sent even when the layer refuses the touch, so the layer never keeps a half-open
  // touch.
  EXPECT_TRUE(layer->ccTouchBegan(touch, nullptr));
  layer->ccTouchEnded(touch, nullptr);
}

void reloadChangedIni(const fixtures::ResourceFolder& folder, std::string ini, const std::string& from,
                      const std::string& to) {
  // Only the first match of from is replaced; a missing one fails the test and returns before
  // anything is written.
  const std::size_t at = ini.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  folder.write("game.ini", ini.replace(at, from.size(), to));
  reloadAll();
}

void GameStageTest::answerContinue(MenuLayer* popup) {
  CCNode* resume = popup->findNodeByFunction("close_menu");
  ASSERT_NE(resume, nullptr);
  popup->onItemClicked(resume);
  frame(0);
}

std::string GameStageTest::hudText(const char* id) const {
  auto* label = dynamic_cast<CCLabelProtocol*>(hud->findNodeById(id));
  return label ? label->getString() : "<none>";
}

void ShippedDataTest::SetUp() {
  GameStageTest::SetUp();
  // The data folder and the fixed seed go into the environment before game.ini is loaded.
  setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  setenv("BRELLOQUIN_SEED", "20261212", 1);
  setSoundOn(false);
  CCFileUtils::sharedFileUtils()->setArchivePath(GAME_EXECUTABLE);
  loadGameIni(getIniStore());
}

void ShippedDataTest::TearDown() {
  GameStageTest::TearDown();
  // The particle and texture caches are emptied so that the next test does not reuse what was read
  // from this archive.
  purgeParticleCache();
  CCTextureCache::sharedTextureCache()->removeAllTextures();
  CCFileUtils::sharedFileUtils()->setArchivePath("");
  unsetenv("BRELLOQUIN_SEED");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace game_support
