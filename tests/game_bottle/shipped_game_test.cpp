// The bottle modes with the shipped game.ini, images and particle files, read from the archive appended to the
// built game: the data must make the rules work (bottles that fill, a zen level that any clear wins).
#include <gtest/gtest.h>

#include "framework/cocos2d.h"
#include "game/LevelLayer.h"
#include "menu/MenuLayer.h"
#include "tests/game_support/game_stage.h"

USING_NS_CC;

namespace {

class ShippedGameTest : public game_support::ShippedDataTest {
 protected:
  LevelLayer* start(const char* name) { return startGame<LevelLayer>(name); }

  // The first normal brick that heads a clearable group, or (-1, -1).
  static bottle::Cell clearableNormalBrick(LevelLayer* layer) {
    const bottle::TagGrid tags = layer->tagGrid();
    for (int c = 0; c < bottle::kColumns; ++c)
      for (int r = 0; r < bottle::kRows; ++r) {
        const int tag = tags.at(c, r);
        if (layer->rules().kindOfTag(tag) == bottle::kNormal && bottle::clearableAt(tags, layer->rules(), {c, r}) == 3)
          return {c, r};
      }
    return {-1, -1};
  }

  void doubleTap(LevelLayer* layer, bottle::Cell cell) {
    const CCPoint centre(cell.col * 80 + 40.0f, cell.row * 80 + 40.0f);
    for (int i = 0; i < 2; ++i) game_support::tap(layer, game_support::touchAtBoardPoint(layer, centre));
  }
};

}  // namespace

TEST_F(ShippedGameTest, OriginalGameFillsItsBottles) {
  LevelLayer* layer = start("game_orig");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(hud->getSection(), "menu_orig");
  EXPECT_EQ(layer->getBrickCount(), 8);
  EXPECT_EQ(layer->getDeck().size(), 206u - 72u);
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(layer->getQuota(t), 12);
    EXPECT_NE(layer->progressBar(t), nullptr) << t;
  }
  EXPECT_EQ(layer->getQuota(5), 0);

  const bottle::Cell cell = clearableNormalBrick(layer);
  ASSERT_GE(cell.col, 0) << "the seeded board has a group";
  const int tag = layer->tagAt(cell.col, cell.row);
  const std::vector<bottle::Cell> group = bottle::groupOf(layer->tagGrid(), layer->rules(), cell, tag);
  int sameColour = 0;
  for (const bottle::Cell& member : group) sameColour += layer->tagAt(member.col, member.row) == tag;

  doubleTap(layer, cell);
  EXPECT_GT(layer->getScore(), 0);
  EXPECT_TRUE(layer->isUndoAvailable());
  for (int i = 0; i < 600 && layer->isSettling(); ++i) frame();
  frames(150);  // every flight has reached its bottle
  EXPECT_EQ(layer->getQuota(tag - 1), 12 - sameColour);
  EXPECT_GT(layer->progressBar(tag - 1)->getPercentage(), 0);
}

TEST_F(ShippedGameTest, ZenLevelIsWonByAnyClear) {
  LevelLayer* layer = start("game_zen");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getBrickCount(), 7);
  EXPECT_TRUE(layer->getDeck().empty());
  const bottle::Cell cell = clearableNormalBrick(layer);
  ASSERT_GE(cell.col, 0);
  doubleTap(layer, cell);
  EXPECT_TRUE(layer->isLevelWon());
}

TEST_F(ShippedGameTest, ReloadRewrapsTheRebuiltProgressBars) {
  LevelLayer* layer = start("game_orig");
  ASSERT_NE(layer, nullptr);
  hud->buildMenu();
  layer->onReload();
  frame();
  int timers = 0;
  for (unsigned i = 0; i < hud->getChildrenCount(); ++i)
    timers += dynamic_cast<CCProgressTimer*>(hud->getChildren()->objectAtIndex(i)) != nullptr;
  EXPECT_EQ(timers, 5);
  for (int t = 0; t < 5; ++t) {
    ASSERT_NE(layer->progressBar(t), nullptr);
    EXPECT_EQ(layer->progressBar(t)->getParent(), hud);
  }
  EXPECT_EQ(hud->findNodeById("progressbar1"), nullptr);  // wrapped, no longer a plain HUD item
}
