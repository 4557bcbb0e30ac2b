// The trouble game with the shipped game.ini, images and particle files, read from the archive appended to the
// built game: the data must give a playable board, a HUD with its labels and bricks that drop and clear.
#include <gtest/gtest.h>

#include "framework/cocos2d.h"
#include "game/LevelPuzzleTrouble.h"
#include "menu/MenuLayer.h"
#include "tests/game_support/game_stage.h"

USING_NS_CC;
using namespace trouble;

namespace {

using ShippedTroubleTest = game_support::ShippedDataTest;

int bricksOnBoard(LevelPuzzleTrouble* layer) {
  int count = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) count += layer->brickAt(c, r) != nullptr;
  return count;
}

TEST_F(ShippedTroubleTest, GameStartsDropsAndClears) {
  LevelPuzzleTrouble* layer = startGame<LevelPuzzleTrouble>("game_trouble");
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
