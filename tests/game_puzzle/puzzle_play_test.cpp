// Puzzle levels played through the layer's touch handlers and frames: moves, groups, limits, hidden stones,
// the clock and the end popups.
#include <gtest/gtest.h>

#include "app/ini_store.h"
#include "app/reload_registry.h"
#include "app/variant_toggle.h"
#include "puzzle_stage.h"

namespace {

using puzzle_test::PuzzleStage;

class PuzzlePlay : public PuzzleStage {};

TEST_F(PuzzlePlay, BuildsTheBoardFromTheLevelFile) {
  // Row 0 is type(8) and row 8 is type(0), so '#' and 'A' end up in the top row; limit(8) takes
  // two characters per column, so "02" is column 1's limit of 2.
  play("max_moves=4\nconnect=3\ntype(8)=. 0 0 . 0 . . .\ntype(0)=# . . . . . . A\nconn(8)=. 5 . . . . . .\n"
       "move(8)=. - . . + . . .\nlimit(8)=..02............\n");
  auto* stone = layer->stoneAt(1, 0);
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->getKind(), 0);
  EXPECT_EQ(stone->getConnections(), 5);
  EXPECT_EQ(stone->getMoveLimit(), 2);
  EXPECT_FALSE(stone->canMoveVertically());
  // Cell centres lie 80 units apart, starting at 40: column 1 gives x = 40 + 80 = 120, and row 0
  // gives y = 40.
  EXPECT_FLOAT_EQ(stone->getPosition().x, 120);
  EXPECT_FLOAT_EQ(stone->getPosition().y, 40);
  EXPECT_NE(stone->getChildByTag(LevelTwisted::Stone::kOverlayTag), nullptr);
  EXPECT_NE(stone->getChildByTag(LevelTwisted::Stone::kConnectionTag), nullptr);
  EXPECT_NE(stone->getChildByTag(LevelTwisted::Stone::kLimitTag), nullptr);
  EXPECT_EQ(layer->stoneAt(0, 8)->getKind(), kKindFixed);
  EXPECT_EQ(layer->stoneAt(7, 8)->getKind(), 10);
  EXPECT_EQ(layer->stoneAt(3, 0), nullptr);
  // Moves read used/maximum; with no max_time the clock shows 999.
  EXPECT_EQ(hudText("moves"), "0/4");
  EXPECT_EQ(hudText("time"), "999");
  EXPECT_EQ(hudText("level"), "1");
}

TEST_F(PuzzlePlay, LinkingThreeFixesThemAndLiftingTheFingerWins) {
  play("max_moves=4\nconnect=3\ntype(8)=. 0 0 . 0 . . .\ntype(0)=# . . . . . . .\n");
  // Touch coordinates are in cells, with the fraction inside the cell, so 4.5, 0.5 is the centre
  // of column 4, row 0.
  ASSERT_TRUE(down(4.5f, 0.5f));
  EXPECT_EQ(layer->getHeldStone(), layer->stoneAt(4, 0));
  // Moving one step left puts 0s in columns 1 to 3; that group reaches connect=3, so all three
  // turn fixed.
  move(3.4f, 0.5f);
  EXPECT_EQ(layer->getMovesUsed(), 1);
  EXPECT_EQ(hudText("moves"), "1/4");
  EXPECT_EQ(layer->getHeldStone(), nullptr) << "a resolved group lets go at once";
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(layer->stoneAt(c, 0)->getKind(), kKindFixed) << c;
  EXPECT_FLOAT_EQ(layer->stoneAt(3, 0)->getPosition().x, 280);
  EXPECT_FALSE(layer->isWon()) << "the end tests wait for the finger";
  up();
  EXPECT_TRUE(layer->isWon());
  EXPECT_EQ(popupSection(), "popup_level_won");
}

TEST_F(PuzzlePlay, UsedUpMovesLoseWhenTheFingerIsLifted) {
  // The 1 in column 7 keeps the board from being cleared, so running out of moves is what ends the
  // level.
  play("max_moves=1\ntype(8)=0 . . . . . . 1\n");
  down(0.5f, 0.5f);
  move(1.3f, 0.5f);
  EXPECT_EQ(layer->stoneAt(1, 0)->getKind(), 0);
  EXPECT_EQ(layer->getHeldStone(), layer->stoneAt(1, 0)) << "no group: the stone stays in the hand";
  move(2.3f, 0.5f);
  // Each cell crossed counts as a move, so this drag uses 2 moves against max_moves=1, and the
  // loss waits for up().
  EXPECT_EQ(layer->getMovesUsed(), 2) << "several steps in one drag";
  up();
  EXPECT_TRUE(layer->isLost());
  EXPECT_EQ(popupSection(), "popup_level_lost");
  // Once the finger is lifted the stone is drawn at its normal size again.
  EXPECT_FLOAT_EQ(layer->stoneAt(2, 0)->getScale(), 1.0f);
}

TEST_F(PuzzlePlay, TakenSquaresOnlyLeanAndDoNotCount) {
  play("type(8)=0 1 . . . . . .\n");
  down(0.5f, 0.5f);
  // Column 1 is taken, so the stone only leans half a cell toward it, to x 80, and fades to
  // opacity 200; no move is counted.
  move(1.6f, 0.5f);
  auto* stone = layer->stoneAt(0, 0);
  EXPECT_EQ(layer->getMovesUsed(), 0);
  EXPECT_EQ(stone->getOpacity(), 200);
  EXPECT_FLOAT_EQ(stone->getPosition().x, 80);
  move(0.6f, 0.5f);
  EXPECT_EQ(stone->getOpacity(), 255);
  up();
  EXPECT_FLOAT_EQ(stone->getPosition().x, 40);
}

TEST_F(PuzzlePlay, TheLastAllowedStepMakesAStoneImmovable) {
  // "01" gives column 0 a limit of one step; the 1 in column 7 keeps the level from being won.
  play("type(8)=0 . . . . . . 1\nlimit(8)=01..............\n");
  auto* stone = layer->stoneAt(0, 0);
  EXPECT_NE(stone->getChildByTag(LevelTwisted::Stone::kLimitTag), nullptr);
  down(0.5f, 0.5f);
  move(1.3f, 0.5f);
  EXPECT_EQ(layer->stoneAt(1, 0), stone);
  // After its one step the limit is 0: the stone loses its limit label, gets the overlay and is
  // dropped from the hand.
  EXPECT_EQ(stone->getMoveLimit(), 0);
  EXPECT_FALSE(stone->canMove());
  EXPECT_FALSE(stone->canMoveHorizontally() || stone->canMoveVertically());
  EXPECT_EQ(layer->getHeldStone(), nullptr);
  EXPECT_EQ(stone->getChildByTag(LevelTwisted::Stone::kLimitTag), nullptr);
  EXPECT_NE(stone->getChildByTag(LevelTwisted::Stone::kOverlayTag), nullptr);
  up();
  // Column 9 is outside the eight columns, so the touch is refused; column 1 is accepted but picks
  // nothing up.
  EXPECT_FALSE(down(9.0f, 0.5f)) << "off the board";
  EXPECT_TRUE(down(1.5f, 0.5f));
  EXPECT_EQ(layer->getHeldStone(), nullptr) << "an immovable stone is not picked up";
}

TEST_F(PuzzlePlay, GluedGroupsAreLocked) {
  // After the drag the two 0s in columns 0 and 1 form a pair. That meets glue=2 but not connect=3,
  // so they are locked rather than fixed.
  play("glue=2\nconnect=3\ntype(8)=0 . 0 . . . . 1\n");
  drag(2, 0, 1.3f, 0.5f);
  EXPECT_TRUE(layer->stoneAt(0, 0)->isLocked());
  EXPECT_TRUE(layer->stoneAt(1, 0)->isLocked());
  EXPECT_FALSE(layer->stoneAt(7, 0)->isLocked());
  EXPECT_NE(layer->stoneAt(0, 0)->getChildByTag(LevelTwisted::Stone::kOverlayTag), nullptr);
}

TEST_F(PuzzlePlay, ChangingStonesTakeTheirShadesKindAndMayVanishUnderTheFinger) {
  // Both shades of row 0 map to kind 8. Filling column 2 links the A stones, and the whole row up
  // to column 3 is cleared.
  play("type(8)=A A . A . . . 1\nblack(0)=8\nwhite(0)=8\n");
  down(3.5f, 0.5f);
  move(2.3f, 0.5f);
  EXPECT_EQ(layer->getHeldStone(), nullptr);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(layer->stoneAt(c, 0), nullptr) << c;
  up();
  EXPECT_FALSE(layer->isWon()) << "the 1 is left";
}

TEST_F(PuzzlePlay, ChangingStonesFollowTheDarkAndLightSquares) {
  // In row 0, columns 0 and 2 take the black kind (3) and column 1 takes the white kind (5).
  play("type(8)=B B . B . . . 1\nblack(1)=3\nwhite(1)=5\n");
  drag(3, 0, 2.3f, 0.5f);
  EXPECT_EQ(layer->stoneAt(0, 0)->getKind(), 3);
  EXPECT_EQ(layer->stoneAt(1, 0)->getKind(), 5);
  EXPECT_EQ(layer->stoneAt(2, 0)->getKind(), 3);
  EXPECT_FALSE(layer->stoneAt(2, 0)->isLocked());
}

TEST_F(PuzzlePlay, AFixedStoneOffTheWallMarksLosesAtOnce) {
  std::string walls;
  // A wall line for every row with no '#' in it leaves no square where a fixed stone may stand.
  for (int k = 0; k < 9; ++k) walls += "wall(" + std::to_string(k) + ")=. . . . . . . .\n";
  play("type(8)=0 0 . 0 . . . 1\n" + walls);
  down(3.5f, 0.5f);
  move(2.3f, 0.5f);
  // The three 0s fix on unmarked squares, so the level is lost within move() itself, and no wall
  // markers are drawn.
  EXPECT_TRUE(layer->isLost()) << "lost inside the move";
  EXPECT_EQ(popupSection(), "popup_level_lost");
  EXPECT_EQ(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
}

TEST_F(PuzzlePlay, AWallLossLetsGoOfTheStone) {
  // The loss comes inside the move: the held stone has just become a '#', which must not be dragged on.
  std::string walls;
  for (int k = 0; k < 9; ++k) walls += "wall(" + std::to_string(k) + ")=. . . . . . . .\n";
  play("type(8)=0 0 . 0 . . . 1\n" + walls);
  down(3.5f, 0.5f);
  move(2.3f, 0.5f);
  ASSERT_TRUE(layer->isLost());
  EXPECT_EQ(layer->getHeldStone(), nullptr);
  // This drag after the loss must not move the fixed stone up to row 1 or count another move.
  move(2.5f, 1.4f);
  up();
  EXPECT_EQ(layer->getMovesUsed(), 1);
  ASSERT_NE(layer->stoneAt(2, 0), nullptr);
  EXPECT_EQ(layer->stoneAt(2, 0)->getKind(), kKindFixed);
  EXPECT_EQ(layer->stoneAt(2, 1), nullptr);
  EXPECT_FLOAT_EQ(layer->stoneAt(2, 0)->getScale(), 1.0f);
}

TEST_F(PuzzlePlay, RunningOutOfTimeLetsGoOfTheStone) {
  play("max_time=1\ntype(8)=0 . . . . . . 1\n");
  down(0.5f, 0.5f);
  ASSERT_NE(layer->getHeldStone(), nullptr);
  // At 60 frames per second, 120 frames is two seconds, which is past max_time=1 while the stone
  // is still held.
  frames(2 * 60);
  ASSERT_TRUE(layer->isLost());
  EXPECT_EQ(layer->getHeldStone(), nullptr);
  move(1.4f, 0.5f);
  up();
  // After the timeout the stone is out of the hand, so the later move leaves it at x 40 and counts
  // nothing.
  EXPECT_EQ(layer->getMovesUsed(), 0);
  EXPECT_NE(layer->stoneAt(0, 0), nullptr);
  EXPECT_FLOAT_EQ(layer->stoneAt(0, 0)->getPosition().x, 40);
}

TEST_F(PuzzlePlay, FixedStonesOnWallMarksAreFine) {
  // wall(8) marks columns 0 to 2 of row 0, exactly where the three 0s end up after the drag.
  play("type(8)=0 0 . 0 . . . 1\nwall(0)=. . . . . . . .\nwall(8)=# # # . . . . .\n");
  EXPECT_NE(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
  drag(3, 0, 2.3f, 0.5f);
  EXPECT_FALSE(layer->isLost());
  EXPECT_EQ(layer->stoneAt(2, 0)->getKind(), kKindFixed);
}

TEST_F(PuzzlePlay, OnlyNumVisibleStonesAreShown) {
  play("num_visible=2\ntype(8)=0 1 2 3 4 . . .\n");
  // Five stones with num_visible=2 leave three hidden.
  EXPECT_EQ(hiddenStones(), 3);
  int hiddenColumn = -1;
  for (int c = 0; c < 5; ++c)
    if (layer->stoneAt(c, 0)->isHidden()) hiddenColumn = c;
  ASSERT_GE(hiddenColumn, 0);
  down(hiddenColumn + 0.5f, 0.5f);
  EXPECT_FALSE(layer->stoneAt(hiddenColumn, 0)->isHidden());
  // Picking up a hidden stone shows it, and another stone is hidden in its place, so the count
  // stays at 3.
  EXPECT_EQ(hiddenStones(), 3) << "another one is hidden instead";
}

TEST_F(PuzzlePlay, HiddenStonesFixedByAGroupAreShown) {
  // Every stone starts hidden; the one picked up is shown, and nothing else can be hidden instead.
  play("num_visible=0\ntype(8)=0 0 . 0 . . . 1\n");
  ASSERT_EQ(hiddenStones(), 4);
  drag(3, 0, 2.3f, 0.5f);
  // Fixed stones are expected to use the image from the brick9 section of the ini store.
  cocos2d::CCTexture2D* fixedLook =
      cocos2d::CCTextureCache::sharedTextureCache()->addImage(getIniValue("brick9", "image", 0, ""));
  for (int c = 0; c < 3; ++c) {
    LevelTwisted::Stone* stone = layer->stoneAt(c, 0);
    ASSERT_NE(stone, nullptr) << c;
    EXPECT_EQ(stone->getKind(), kKindFixed) << c;
    EXPECT_FALSE(stone->isHidden()) << c;
    EXPECT_EQ(stone->getTexture(), fixedLook) << c;
  }
  EXPECT_TRUE(layer->stoneAt(7, 0)->isHidden()) << "the loose stone stays hidden";
}

TEST_F(PuzzlePlay, ClockStandsUnderPopupsAndRunsOutAfterMaxTime) {
  // With false as the last argument the level starts with its info popup, which opens on the first
  // frame.
  start("level1", "max_time=5\ntype(8)=0 . . . . . . 1\n", false);
  EXPECT_EQ(hudText("time"), "5");
  frame();
  EXPECT_EQ(popupSection(), "popup_level_info");
  EXPECT_EQ(nodeText(layer->getOpenPopup()->findNodeById("time")), "5s");
  const float left = layer->getTimeLeft();
  frames(120);
  EXPECT_FLOAT_EQ(layer->getTimeLeft(), left) << "no time passes under the popup";
  closePopup();
  int framesToLoss = 0;
  // The 1000-frame cap makes a clock that never runs out fail the test instead of looping forever.
  while (!layer->isLost() && framesToLoss < 1000) {
    frame();
    ++framesToLoss;
  }
  EXPECT_EQ(hudText("time"), "0");
  EXPECT_EQ(popupSection(), "popup_level_lost");
  // After the popup closes, the 5-second clock runs out in about 359 frames.
  EXPECT_NEAR(framesToLoss, 5.99 * 60, 1);
}

TEST_F(PuzzlePlay, HostileNumbersAreShownAndCountedAsTheEditorWouldHaveThem) {
  // These values are clamped for display: a huge max_time shows as 999, a negative max_moves as 0,
  // and negative glue or connect as 1.
  start("level1", "max_time=2147483647\nmax_moves=-2147483648\nglue=-7\nconnect=-7\ntype(8)=0 . . 1\n", false);
  EXPECT_EQ(hudText("time"), "999");
  EXPECT_EQ(hudText("moves"), "0/0");
  frame();
  MenuLayer* info = layer->getOpenPopup();
  ASSERT_TRUE(info);
  EXPECT_EQ(nodeText(info->findNodeById("time")), "999s");
  EXPECT_EQ(nodeText(info->findNodeById("moves")), "0");
  EXPECT_EQ(nodeText(info->findNodeById("glue")), "1");
  EXPECT_EQ(nodeText(info->findNodeById("connect")), "1");
  closePopup();
  // 61 frames is just past one second, so 999 drops to 998.
  frames(61);
  EXPECT_EQ(hudText("time"), "998") << "the clock counts down";
}

TEST_F(PuzzlePlay, AnEmptyLevelIsWonAtTheFirstTouchEnd) {
  // With no stones left, the win check on the first touch end wins the level. Row 9 is beyond the
  // nine rows, so the touch is refused.
  start("level500", "", false);  // no file and no section
  EXPECT_FALSE(layer->hasStonesLeft());
  EXPECT_FALSE(down(0.5f, 9.5f));
  up();
  EXPECT_TRUE(layer->isWon());
}

TEST_F(PuzzlePlay, AskMainOpensTheExitPopupAndTheStoppedLevelDrawsNoFrames) {
  play("type(8)=0 . . . . . . .\n");
  frame();
  EXPECT_FALSE(director->isStageIdle()) << "the clock runs";
  layer->onClick(hud, nullptr, "ask_main");
  EXPECT_EQ(popupSection(), "popup_exit_to_main");
  frames(60);
  // With the exit popup open, the stopped level lets the stage go idle.
  EXPECT_TRUE(director->isStageIdle());
}

TEST_F(PuzzlePlay, TheExitPopupStandsAboveWallMarkersAndTheHeldStone) {
  play("type(8)=0 . . . . . . 1\nwall(0)=# # # # # # # #\n");
  ASSERT_NE(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
  down(0.5f, 0.5f);
  ASSERT_NE(layer->getHeldStone(), nullptr);
  layer->onClick(hud, nullptr, "ask_main");
  MenuLayer* popup = layer->getOpenPopup();
  ASSERT_NE(popup, nullptr);
  // The popup must sit above the highest z of the board, its wall markers and the lifted held
  // stone.
  EXPECT_GT(popup->getZOrder(), boardTopZ());
}

TEST_F(PuzzlePlay, VariantToggleChoosesTheConnectionRule) {
  // An unmarked stone entered from the side passes straight on in the original rule; the marked stone on its
  // right has no left mark, so the alternative rule leaves it out.
  struct Restore {
    // Resets the global toggle even when an assertion leaves the test early, so later tests see
    // the original rule.
    ~Restore() { g_variantToggle = true; }
  } restore;
  const std::string level = "connect=2\ntype(8)=0 . 0 . . . . 1\nconn(8)=. . 1 . . . . .\n";
  g_variantToggle = true;
  play(level);
  drag(0, 0, 1.3f, 0.5f);
  EXPECT_EQ(layer->stoneAt(1, 0)->getKind(), 0);
  g_variantToggle = false;
  play(level);
  drag(0, 0, 1.3f, 0.5f);
  // Under the alternative rule the 0 in column 2, marked 1, joins the group and both stones fix at
  // connect=2.
  EXPECT_EQ(layer->stoneAt(1, 0)->getKind(), kKindFixed);
}

TEST_F(PuzzlePlay, AReloadShowsTheLevelsNumberClockAndMovesAgain) {
  start("level37", "max_time=50\nmax_moves=9\ntype(8)=0 . . . . . . 1\n", false);
  frame();
  closePopup();
  drag(0, 0, 1.3f, 0.5f);
  // One second of play after the popup closes takes max_time=50 down to 49.
  frames(60);
  layer->onClick(hud, nullptr, "ask_main");  // the clock stands under the popup, so only the reload sets it
  reloadAll();
  frame();
  EXPECT_EQ(hudText("level"), "37");
  // The reload must rebuild the HUD from the layer's state: the level number, the time left and
  // the moves used.
  EXPECT_EQ(hudText("time"), "49");
  EXPECT_EQ(hudText("moves"), "1/9");
}

TEST_F(PuzzlePlay, HudLabelsAreFoundAgainAfterAReload) {
  play("max_moves=9\ntype(8)=0 . . . . . . 1\n");
  reloadAll();  // rebuilds the HUD's nodes
  frame();
  // The move counter must update the label rebuilt by the reload, not a node left over from before
  // it.
  drag(0, 0, 1.3f, 0.5f);
  EXPECT_EQ(hudText("moves"), "1/9");
  EXPECT_EQ(layer->stoneAt(1, 0)->getKind(), 0);
}

}  // namespace
