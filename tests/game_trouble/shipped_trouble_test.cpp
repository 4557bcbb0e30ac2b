// The trouble game with the shipped game.ini, images and particle files, read from the archive appended to the
// built game: the data must give a playable board, a HUD with its labels and bricks that drop and clear.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ini_store.h"
#include "app/sound_setting.h"
#include "framework/cocos2d.h"
#include "game/GameScene.h"
#include "game/LevelPuzzleTrouble.h"
#include "game/particle_cache.h"
#include "menu/MenuLayer.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_render/render_fixture.h"

USING_NS_CC;
using namespace trouble;

namespace {

class ShippedTroubleTest : public fwtest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("BRELLOQUIN_SEED", "20261212", 1);
    setSoundOn(false);
    CCFileUtils::sharedFileUtils()->setArchivePath(GAME_EXECUTABLE);
    loadGameIni(getIniStore());
  }
  void TearDown() override {
    StageTest::TearDown();
    purgeParticleCache();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCFileUtils::sharedFileUtils()->setArchivePath("");
    unsetenv("BRELLOQUIN_SEED");
    unsetenv("XDG_DATA_HOME");
  }

  fixtures::ResourceFolder data;
};

int bricksOnBoard(LevelPuzzleTrouble* layer) {
  int count = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) count += layer->brickAt(c, r) != nullptr;
  return count;
}

TEST_F(ShippedTroubleTest, GameStartsDropsAndClears) {
  GameScene* game = GameScene::create("game_trouble");
  ASSERT_NE(game, nullptr);
  director->replaceScene(game);
  frame(0);
  LevelPuzzleTrouble* layer = nullptr;
  MenuLayer* hud = nullptr;
  for (unsigned i = 0; i < game->getContent()->getChildrenCount(); ++i) {
    CCObject* child = game->getContent()->getChildren()->objectAtIndex(i);
    if (auto* found = dynamic_cast<LevelPuzzleTrouble*>(child)) layer = found;
    if (auto* menu = dynamic_cast<MenuLayer*>(child)) hud = menu;
  }
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->getSection(), "menu_trouble");
  EXPECT_NE(dynamic_cast<CCLabelProtocol*>(hud->findNodeById("score")), nullptr) << "the HUD must show the score";
  EXPECT_EQ(layer->getBrickCount(), 7);
  EXPECT_FALSE(layer->getBonusSections().empty()) << "the shared hit combos name bonus bricks";
  EXPECT_EQ(bricksOnBoard(layer), 35);
  EXPECT_FLOAT_EQ(layer->getDropDelay(), 3.0f);

  // A vertical run of three on top of the board, in a colour other than the brick below it, clears by itself.
  Board tags{};
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (CCSprite* s = layer->brickAt(c, r)) tags[c][r] = CellState{s->getTag(), true, false};
  const int colour = tags[0][4].tag == 1 ? 2 : 1;
  for (int row = 5; row < 8; ++row) tags[0][row] = CellState{colour, true, false};
  layer->placeTags(tags);
  frames(60);
  EXPECT_EQ(layer->getScore(), 3 * 2 * 31);
  testing::internal::CaptureStdout();
  frames(10 * 60);
  testing::internal::GetCapturedStdout();
  EXPECT_GT(bricksOnBoard(layer), 35 - 3) << "bricks drop in every 3 s";
}

}  // namespace
