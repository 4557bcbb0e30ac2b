// The bottle modes with the shipped game.ini, images and particle files, read from the archive appended to the
// built game: the data must make the rules work (bottles that fill, a zen game that goes on until the player
// leaves it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reload_registry.h"
#include "framework/cocos2d.h"
#include "game/LevelLayer.h"
#include "menu/MenuLayer.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_table.h"
#include "tests/game_support/game_stage.h"

USING_NS_CC;
using game_support::countPopups;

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

  // Clears the first clearable group and waits until the board has refilled and every flight has landed.
  void clearAGroup(LevelLayer* layer) {
    const bottle::Cell cell = clearableNormalBrick(layer);
    ASSERT_GE(cell.col, 0) << "the seeded board has a group";
    doubleTap(layer, cell);
    for (int i = 0; i < 600 && layer->isSettling(); ++i) frame();
    frames(150);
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

TEST_F(ShippedGameTest, ZenGameIsNeverWonAndLeavingOffersTheZenTable) {
  // A classic table that no zen score enters: an entry scene at the end can only be the zen table's.
  HighscoreTable classic;
  for (int i = 0; i < 10; ++i) classic.push_back(makeHighscoreEntry("ace", 9, 1000000));
  ASSERT_TRUE(writeHighscoreTable("h-normal", classic));
  LevelLayer* layer = start("game_zen");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getBrickCount(), 7);
  EXPECT_TRUE(layer->getDeck().empty());
  for (int clear = 1; clear <= 3; ++clear) {
    ASSERT_NO_FATAL_FAILURE(clearAGroup(layer));
    EXPECT_FALSE(layer->isLevelWon()) << "clear " << clear;
    EXPECT_EQ(countPopups(layer, "popup_level_won"), 0) << "clear " << clear;
  }
  EXPECT_EQ(layer->getLevel(), 1);
  EXPECT_GT(layer->getScore(), 0);

  layer->onClick(hud, nullptr, "ask_main");
  MenuLayer* ask = game_support::lastChildOfType<MenuLayer>(layer);
  ASSERT_NE(ask, nullptr);
  ASSERT_EQ(ask->getSection(), "popup_exit_to_main");
  CCNode* exit = ask->findNodeByFunction("game_over");
  ASSERT_NE(exit, nullptr);
  ask->onItemClicked(exit);
  frames(120);  // the transition
  EXPECT_NE(dynamic_cast<HighscoreEntryScene*>(director->getRunningScene()), nullptr);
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

TEST_F(ShippedGameTest, ReloadShowsTheGameAsItStandsInTheHud) {
  ASSERT_TRUE(writeHighscoreTable("h-normal", {makeHighscoreEntry("ace", 4, 5000)}));
  LevelLayer* layer = start("game_orig");
  ASSERT_NE(layer, nullptr);
  layer->onClick(hud, nullptr, "next_level");  // level 2: red needs 18, the others 12
  ASSERT_NO_FATAL_FAILURE(clearAGroup(layer));
  frames(60);  // the score label has rolled up

  const char* const labels[] = {"level", "topscore", "score", "bricks1", "bricks2", "bricks3", "bricks4", "bricks5"};
  std::vector<std::string> shown;
  for (const char* id : labels) shown.push_back(hudText(id));
  std::vector<float> fill;
  for (int t = 0; t < 5; ++t) fill.push_back(layer->progressBar(t)->getPercentage());
  ASSERT_EQ(shown[0], "2");
  ASSERT_EQ(shown[1], "5000");
  ASSERT_EQ(shown[2], std::to_string(layer->getScore()));
  float filled = 0;
  for (float percent : fill) filled += percent;
  ASSERT_GT(filled, 0) << "a bottle has received bricks";

  reloadAll();
  frame();
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(hudText(labels[i]), shown[i]) << labels[i];
  for (int t = 0; t < 5; ++t) EXPECT_FLOAT_EQ(layer->progressBar(t)->getPercentage(), fill[t]) << "bar " << t + 1;
}
