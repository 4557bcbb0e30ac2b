// The bottle-mode layer on a headless stage: a small game section written by the test, touches handed to the
// layer in design coordinates, frames stepped with a fixed dt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/ini_store.h"
#include "app/sound_setting.h"
#include "core/stream/BinaryReadMemory.h"
#include "core/xfer/Codes.h"
#include "core/xfer/Load.h"
#include "framework/cocos2d.h"
#include "game/GameScene.h"
#include "game/LevelLayer.h"
#include "game/particle_cache.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_table.h"
#include "tests/framework_menus/particle_fixture.h"
#include "tests/game_support/game_stage.h"

USING_NS_CC;
using game_support::countPopups;

namespace {

// Types: 1 red, 2 blue (normal, with bottles), 3 bomb, 4 joker, 5 "empty"; bonus 0 clears a row.
const char* const kIni = R"([game_test]
menu=menu_test_hud
bricks_to_complete=6
bricks_per_level=3
scoremul_1=1
scoremul_2=31
brick(1)=brick_red
chance(1)=10
goal_x(1)=100
goal_y(1)=800
brick(2)=brick_blue
chance(2)=10
goal_x(2)=200
goal_y(2)=800
brick(3)=brick_bomb
chance(3)=1
brick(4)=brick_joker
chance(4)=1
brick(5)=brick_empty
chance(5)=1

[game_stuck]
menu=menu_test_hud
bricks_to_complete=5
brick(1)=brick_red
chance(1)=1
brick(2)=brick_empty
chance(2)=65535

[game_nothing]
brick(1)=brick_red

[brick_red]
particle_goal=goal.plist
[brick_blue]
particle_goal=goal.plist
[brick_bomb]
function=bomb_3x3
[brick_joker]
function=joker
[brick_empty]
function=empty

[hitcombo0]
type(1)=brick_red
count(1)=3
type(2)=brick_blue
count(2)=3
bonus(1)=bonus_row
[hitcombo1]
type(1)=brick_green
count(1)=3
bonus(1)=bonus_row

[bonus_row]
effect=kill_h

[pointbonus0]
image=pb.png
bricks=4
points=1000
time=5

[popup_exit_to_main]
popup=1
pos(1)=320,430
function(1)=close_menu
text(1)=Continue

[menu_test_hud]
pos(1)=100,820
id(1)=score
type(1)=text
text(1)=0
pos(2)=300,820
id(2)=level
type(2)=text
pos(3)=500,820
id(3)=undo
function(3)=undo
text(3)=Undo
pos(4)=100,780
id(4)=bricks1
type(4)=text
pos(5)=200,780
id(5)=bricks2
type(5)=text
)";

int tagOf(char c) {
  switch (c) {
    case 'R': return 1;
    case 'B': return 2;
    case 'X': return 3;
    case 'J': return 4;
    case 'E': return 5;
    case 'h': return ~0;
    default: return 0;
  }
}

// Top row first; rows not given are "empty" bricks.
bottle::TagGrid boardOf(std::vector<std::string> rowsTopFirst) {
  while (rowsTopFirst.size() < bottle::kRows) rowsTopFirst.insert(rowsTopFirst.begin(), "EEEEEEEE");
  bottle::TagGrid grid;
  for (int i = 0; i < bottle::kRows; ++i)
    for (int col = 0; col < bottle::kColumns; ++col) grid.at(col, bottle::kRows - 1 - i) = tagOf(rowsTopFirst[i][col]);
  return grid;
}

class LevelLayerTest : public game_support::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    setenv("XDG_DATA_HOME", resources.path().c_str(), 1);
    // A fixed deal: the point-bonus case is skipped on boards where its second tap pays the bonus.
    setenv("BRELLOQUIN_SEED", "1", 1);
    setSoundOn(false);
    particle_fixture::Keys goal = particle_fixture::basicKeys();
    goal["duration"] = "1.5";
    resources.write("goal.plist", particle_fixture::plistText(goal));
    IniStore& store = getIniStore();
    store.sections.clear();
    parseIni(kIni, std::strlen(kIni), store);
  }
  void TearDown() override {
    purgeParticleCache();
    GameStageTest::TearDown();
    unsetenv("BRELLOQUIN_SEED");
    unsetenv("XDG_DATA_HOME");
  }

  LevelLayer* start(const char* name) { return startGame<LevelLayer>(name); }

  // A touch at (x, y) in cells of the board.
  CCTouch* touchAt(LevelLayer* layer, float x, float y, int id = 1) {
    return game_support::touchAtBoardPoint(layer, CCPoint(x * 80, y * 80), id);
  }
  void tap(LevelLayer* layer, int col, int row) { game_support::tap(layer, touchAt(layer, col + 0.5f, row + 0.5f)); }
  void untilResting();
  void settle(LevelLayer* layer, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && layer->isSettling(); ++i) frame();
    EXPECT_FALSE(layer->isSettling());
  }
  // Bricks that the hint wobble has scaled or turned (those an action moves are the action's).
  static int wobblingBricks(LevelLayer* layer) {
    int count = 0;
    for (int c = 0; c < bottle::kColumns; ++c)
      for (int r = 0; r < bottle::kRows; ++r)
        if (CCSprite* brick = layer->brickAt(c, r); brick && brick->numberOfRunningActions() == 0)
          count += brick->getScale() != 1.0f || brick->getRotation() != 0.0f;
    return count;
  }
  static int bricksOnBoard(LevelLayer* layer) {
    int count = 0;
    for (int c = 0; c < bottle::kColumns; ++c)
      for (int r = 0; r < bottle::kRows; ++r) count += layer->brickAt(c, r) != nullptr;
    return count;
  }
  fixtures::ResourceFolder resources;
};

}  // namespace

TEST(GameSceneChoice, NameFormPicksTheLayer) {
  struct Case {
    const char* name;
    GameScene::LayerKind kind;
  } cases[] = {
      {"game_orig", GameScene::LayerKind::Bottle},   {"level7", GameScene::LayerKind::Puzzle},
      {"levels", GameScene::LayerKind::Puzzle},      {"my_trouble", GameScene::LayerKind::Trouble},
      {"Trouble", GameScene::LayerKind::Bottle},     {"level_trouble", GameScene::LayerKind::Trouble},
      {"lev", GameScene::LayerKind::Bottle},
  };
  for (const Case& c : cases) EXPECT_EQ(GameScene::layerKindFor(c.name), c.kind) << c.name;
}

TEST_F(LevelLayerTest, SetUpReadsTheSectionAndFillsTheBoard) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getBrickCount(), 5);
  EXPECT_EQ(bricksOnBoard(layer), 72);
  int pooled = 0;
  for (int t = 0; t < 5; ++t) pooled += layer->getPoolCount(t);
  EXPECT_EQ(pooled, 5 * 72 - 72);
  EXPECT_EQ(layer->getQuota(0), 3);
  EXPECT_EQ(layer->getQuota(1), 3);
  EXPECT_EQ(layer->getQuota(2), 0);
  ASSERT_EQ(layer->getHitCombos().size(), 2u);
  EXPECT_TRUE(layer->getHitCombos()[0].matchable);
  EXPECT_FALSE(layer->getHitCombos()[1].matchable);  // names a brick the game does not have
  EXPECT_EQ(layer->getBonusSections(), std::vector<std::string>{"bonus_row"});
  EXPECT_EQ(hudText("bricks1"), "3");
  EXPECT_EQ(hudText("level"), "1");
  EXPECT_FALSE(layer->isUndoAvailable());
}

TEST_F(LevelLayerTest, SectionWithoutBricksMakesNoGame) {
  EXPECT_EQ(GameScene::create("game_nothing"), nullptr);
  EXPECT_EQ(GameScene::create("no_such_section"), nullptr);
}

TEST_F(LevelLayerTest, DoubleTapClearsScoresFliesToTheBottleAndRefills) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRREEEEE"}));
  layer->getRandom().setState(1);

  tap(layer, 0, 0);  // picks the brick up and puts it back
  EXPECT_FALSE(layer->isUndoAvailable());
  tap(layer, 0, 0);
  EXPECT_TRUE(layer->isUndoAvailable());
  EXPECT_EQ(layer->getScore(), 186);
  ASSERT_EQ(layer->getHistory().size(), 1u);
  EXPECT_EQ(layer->getHistory().back(), (LevelLayer::HitComboEntry{1, 3}));
  EXPECT_TRUE(layer->isSettling());

  settle(layer);
  EXPECT_EQ(bricksOnBoard(layer), 72);
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) {
      EXPECT_FLOAT_EQ(layer->brickAt(c, r)->getPositionY(), r * 80 + 40.0f);
      EXPECT_EQ(layer->brickAt(c, r)->getOpacity(), 255);
    }
  frames(120);  // the flights end after a second
  EXPECT_EQ(layer->getQuota(0), 0);
  EXPECT_EQ(hudText("bricks1"), "0");
  frames(30);
  EXPECT_EQ(hudText("score"), "186");
}

TEST_F(LevelLayerTest, UndoRestoresTheBoardAndTheGenerator) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"BRRREEEE", "XEEEBEEE"}));
  layer->getRandom().setState(77);
  const bottle::TagGrid before = layer->tagGrid();

  auto* undoButton = dynamic_cast<CCMenuItem*>(hud->findNodeById("undo"));
  ASSERT_NE(undoButton, nullptr);
  EXPECT_FALSE(undoButton->isEnabled());
  tap(layer, 1, 1);
  tap(layer, 1, 1);
  EXPECT_EQ(layer->getScore(), 186);
  EXPECT_TRUE(undoButton->isEnabled());
  settle(layer);
  const bottle::TagGrid afterFirst = layer->tagGrid();
  const uint32_t stateAfter = layer->getRandom().getState();

  layer->onClick(hud, nullptr, "undo");
  EXPECT_FALSE(layer->isUndoAvailable());
  EXPECT_FALSE(undoButton->isEnabled());
  EXPECT_EQ(layer->getScore(), 0);
  EXPECT_TRUE(layer->getHistory().empty());
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) EXPECT_EQ(layer->tagAt(c, r), before.at(c, r)) << c << "," << r;
  EXPECT_EQ(layer->getRandom().getState(), 77u);

  // The same clear gives the same refill.
  tap(layer, 1, 1);
  tap(layer, 1, 1);
  settle(layer);
  EXPECT_EQ(layer->getRandom().getState(), stateAfter);
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) EXPECT_EQ(layer->tagAt(c, r), afterFirst.at(c, r));

  // A second undo without a new snapshot does nothing.
  layer->onClick(hud, nullptr, "undo");
  layer->onClick(hud, nullptr, "undo");
  EXPECT_EQ(layer->getScore(), 0);
}

TEST_F(LevelLayerTest, DoubleTapOnASmallGroupStillTakesTheSnapshot) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RREEEEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  EXPECT_TRUE(layer->isUndoAvailable());
  EXPECT_EQ(layer->getScore(), 0);
  EXPECT_FALSE(layer->isSettling());
}

TEST_F(LevelLayerTest, DamagedSnapshotLeavesTheBoard) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRREEEEE"}));
  const bottle::TagGrid before = layer->tagGrid();
  const uint8_t garbage[] = {0x08, 0xFF, 0x00, 0x13, 0x37, 0x42};
  core::stream::BinaryReadMemory stream(garbage, sizeof garbage);
  core::xfer::Load loader(core::xfer::kModeLoad, core::xfer::ModeBlock, stream);
  layer->xferState(loader);
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) EXPECT_EQ(layer->tagAt(c, r), before.at(c, r));
  EXPECT_EQ(bricksOnBoard(layer), 72);
}

TEST_F(LevelLayerTest, DragSwapsOnlyIntoAGroup) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRBREEEE"}));

  // Red at (3,0) dragged left onto the blue: R R R forms at (2,0).
  CCTouch* touch = touchAt(layer, 3.5f, 0.5f);
  ASSERT_TRUE(layer->ccTouchBegan(touch, nullptr));
  touch->setTouchInfo(1, touch->getLocationInView().x - 60, touch->getLocationInView().y);
  layer->ccTouchMoved(touch, nullptr);
  layer->ccTouchEnded(touch, nullptr);
  EXPECT_EQ(layer->tagAt(2, 0), 1);
  EXPECT_EQ(layer->tagAt(3, 0), 2);
  EXPECT_FLOAT_EQ(layer->brickAt(2, 0)->getPositionX(), 200.0f);
  EXPECT_FLOAT_EQ(layer->brickAt(3, 0)->getPositionX(), 280.0f);

  // Red at (2,0) dragged up onto an "empty" brick: refused.
  frames(40);  // the double-tap window closes
  touch = touchAt(layer, 2.5f, 0.5f);
  ASSERT_TRUE(layer->ccTouchBegan(touch, nullptr));
  touch->setTouchInfo(1, touch->getLocationInView().x, touch->getLocationInView().y - 60);
  layer->ccTouchMoved(touch, nullptr);
  layer->ccTouchEnded(touch, nullptr);
  EXPECT_EQ(layer->tagAt(2, 0), 1);
  EXPECT_EQ(layer->tagAt(2, 1), 5);
  EXPECT_EQ(layer->brickAt(2, 0)->getScale(), 1.0f);
}

TEST_F(LevelLayerTest, TouchesOffTheBoardAreNotClaimed) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->ccTouchBegan(touchAt(layer, 4.0f, 9.5f), nullptr));
  EXPECT_FALSE(layer->ccTouchBegan(touchAt(layer, -0.5f, 2.0f), nullptr));
}

TEST_F(LevelLayerTest, HitComboDropsItsBonusBrick) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"BBBEEEEE", "RRREEEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  settle(layer);
  // The blues have fallen a row; after their clear the history reads red 3, blue 3.
  int blues = 0;
  for (int c = 0; c < 3; ++c) blues += layer->tagAt(c, 0) == 2;
  ASSERT_EQ(blues, 3);
  frames(40);
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  settle(layer);
  int bonuses = 0;
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) bonuses += layer->tagAt(c, r) == ~0;
  EXPECT_EQ(bonuses, 1);
  EXPECT_TRUE(layer->getHistory().empty());
  EXPECT_EQ(bricksOnBoard(layer), 72);
}

TEST_F(LevelLayerTest, PointBonusAppearsPaysAndIsUndoneWithItsLifetime) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRRREEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  int shown = 0;
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) shown += layer->pointBonusAt(c, r) != nullptr;
  EXPECT_EQ(shown, 1);
  settle(layer);
  frames(60);
  // Take a snapshot with the bonus on the board, then let it expire and undo.
  tap(layer, 7, 8);
  tap(layer, 7, 8);
  float remaining = -1;
  int bonusCells = 0;
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r)
      if (layer->pointBonusAt(c, r)) {
        ++bonusCells;
        remaining = layer->pointBonusTimeAt(c, r);
      }
  if (bonusCells == 0) GTEST_SKIP() << "the bonus paid on the second tap";
  frames(6 * 60);
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) EXPECT_EQ(layer->pointBonusAt(c, r), nullptr);
  layer->onClick(hud, nullptr, "undo");
  int restored = 0;
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r)
      if (layer->pointBonusAt(c, r)) {
        ++restored;
        EXPECT_NEAR(layer->pointBonusTimeAt(c, r), remaining, 0.02f);
      }
  EXPECT_EQ(restored, 1);
}

TEST_F(LevelLayerTest, StuckBoardOpensOneGameOverPopup) {
  LevelLayer* layer = start("game_stuck");
  ASSERT_NE(layer, nullptr);
  // "Empty" bricks and a lone red, and a row-clearing bonus brick (the hit combos name it) to set off one
  // clear; the refill draws "empty" bricks (a red only when 16 bits of the generator are all 0).
  bottle::TagGrid tags;
  for (int c = 0; c < bottle::kColumns; ++c)
    for (int r = 0; r < bottle::kRows; ++r) tags.at(c, r) = 2;
  tags.at(5, 5) = 1;
  layer->placeTags(tags);
  EXPECT_TRUE(layer->isBoardStuck());
  tags.at(0, 0) = ~0;
  layer->placeTags(tags);
  EXPECT_FALSE(layer->isBoardStuck());
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  EXPECT_TRUE(layer->isSettling());
  settle(layer);
  frames(30);
  EXPECT_TRUE(layer->isBoardStuck());
  EXPECT_EQ(countPopups(layer, "popup_game_over"), 1);
}

TEST_F(LevelLayerTest, WonLevelAndNextLevel) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"BBBEEEEE", "RRREEEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  settle(layer);
  frames(40);
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  settle(layer);
  frames(150);
  EXPECT_TRUE(layer->isLevelWon());
  EXPECT_EQ(countPopups(layer, "popup_level_won"), 1);
  MenuLayer* popup = nullptr;
  for (unsigned i = 0; i < layer->getChildrenCount(); ++i)
    if (auto* menu = dynamic_cast<MenuLayer*>(layer->getChildren()->objectAtIndex(i))) popup = menu;
  ASSERT_NE(popup, nullptr);
  layer->onClick(popup, nullptr, "next_level");
  EXPECT_EQ(countPopups(layer, "popup_level_won"), 0);
  EXPECT_EQ(layer->getLevel(), 2);
  EXPECT_FALSE(layer->isLevelWon());
  EXPECT_FALSE(layer->isUndoAvailable());
  EXPECT_FALSE(layer->isSettling());
  EXPECT_EQ(layer->getQuota(0), 6);
  EXPECT_EQ(layer->getQuota(1), 3);
  EXPECT_EQ(bricksOnBoard(layer), 72);
  EXPECT_EQ(hudText("level"), "2");
  frame();
}

TEST_F(LevelLayerTest, AReloadChangesWhatABonusBrickClears) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  game_support::reloadChangedIni(resources, kIni, "[bonus_row]\neffect=kill_h", "[bonus_row]\neffect=kill_v");
  layer->placeTags(boardOf({"EEEhEEEE"}));
  tap(layer, 3, 0);
  tap(layer, 3, 0);
  for (int row = 0; row < bottle::kRows; ++row) EXPECT_EQ(layer->tagAt(3, row), 0) << "column 3, row " << row;
  EXPECT_NE(layer->tagAt(2, 0), 0) << "the row stays";
}

TEST_F(LevelLayerTest, BombBlastEmptiesTheHistory) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"BBBEEEEE", "RRRXEEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  EXPECT_EQ(layer->getHistory().size(), 1u);
  settle(layer);
  frames(40);
  ASSERT_EQ(layer->tagAt(3, 0), 3);
  tap(layer, 3, 0);
  tap(layer, 3, 0);
  EXPECT_TRUE(layer->getHistory().empty());
  EXPECT_EQ(layer->tagAt(3, 0), 0);
  EXPECT_EQ(layer->tagAt(4, 1), 0);
  settle(layer);
  EXPECT_EQ(bricksOnBoard(layer), 72);
}

TEST_F(LevelLayerTest, BehindItsOwnPopupTheBoardStandsStillAndDrawsNoFrames) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRRBEEEE"}));
  frames(20);
  ASSERT_GT(wobblingBricks(layer), 0) << "a fresh board shows its hints at once";
  EXPECT_FALSE(director->isStageIdle());

  layer->onClick(hud, nullptr, "ask_main");
  MenuLayer* ask = game_support::lastChildOfType<MenuLayer>(layer);
  ASSERT_NE(ask, nullptr);
  frames(60);  // the popup's own entrance, if it has one
  EXPECT_EQ(wobblingBricks(layer), 0);
  EXPECT_TRUE(director->isStageIdle());
  EXPECT_EQ(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken) << "only the player can change anything";

  CCNode* resume = ask->findNodeByFunction("close_menu");
  ASSERT_NE(resume, nullptr);
  ask->onItemClicked(resume);
  frames(20);
  EXPECT_GT(wobblingBricks(layer), 0) << "the hints come back";
  EXPECT_FALSE(director->isStageIdle());
}

TEST_F(LevelLayerTest, AWaitingBoardDrawsNoFramesUntilItsHintsAreDue) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRRBEEEE", "EEEBEEEE", "EEEBEEEE"}));
  tap(layer, 0, 2);
  tap(layer, 0, 2);
  ASSERT_GT(layer->getScore(), 0);
  // Frames while the bricks fly to their bottles and the board refills...
  float elapsed = 0;
  while (!director->isStageIdle() && elapsed < 10) {
    frame();
    elapsed += 1.0f / 60;
  }
  ASSERT_TRUE(director->isStageIdle());
  EXPECT_EQ(wobblingBricks(layer), 0);
  // ...then none: the loop idles until a countdown wakes the stage, and the idle seconds count.
  for (int wakeUps = 0; wobblingBricks(layer) == 0 && wakeUps < 10; ++wakeUps) {
    ASSERT_TRUE(director->isStageIdle());
    const float wait = director->secondsUntilBusy();
    ASSERT_LT(wait, 10.0f);
    director->passIdleTime(wait);
    elapsed += wait;
    frame(0);
  }
  EXPECT_NEAR(elapsed, 3.0f, 0.05f) << "the hints start on time";
  EXPECT_FALSE(director->isStageIdle()) << "the hints wobble";
}

// Frames until the board has come to rest after a clear: the bricks have reached their bottles.
void LevelLayerTest::untilResting() {
  for (int i = 0; i < 600 && !director->isStageIdle(); ++i) frame();
  ASSERT_TRUE(director->isStageIdle());
}

// A double tap clears its group when its second tap comes within half a second of play after the first, however
// long the player paused before it. Time behind the layer's popup is no play, whichever way it reaches the layer:
// as frames while the bricks of a clear still fly to their bottles, as idle time handed over when a point bonus's
// rest runs out, or not at all on a board at rest. The same wait without the popup closes the window, and so do
// 0.55 s of play split around the popup: it holds the window where it was, it does not open it afresh.
TEST_F(LevelLayerTest, ADoubleTapClearsWithinHalfASecondOfPlay) {
  enum class Stage { AtRest, BricksFlying, PointBonus };
  struct Case {
    const char* name;
    Stage stage;   // how things stand after a first clear when the first tap comes
    float pause;   // seconds from then to the first tap
    float before;  // seconds of play from the first tap to the popup
    bool popup;
    float middle;  // seconds the popup stays open, or the same wait without it
    float after;   // seconds of play from there to the second tap
    bool clears;
  } cases[] = {
      {"a pause of 0.2 s", Stage::AtRest, 0.2f, 0.1f, false, 0, 0, true},
      {"a pause of 0.6 s", Stage::AtRest, 0.6f, 0.1f, false, 0, 0, true},
      {"a pause of 2 s", Stage::AtRest, 2.0f, 0.1f, false, 0, 0, true},
      {"a pause of 5 s", Stage::AtRest, 5.0f, 0.1f, false, 0, 0, true},
      {"popup over a board at rest", Stage::AtRest, 0, 0.2f, true, 1.0f, 0.1f, true},
      {"the same wait over a board at rest", Stage::AtRest, 0, 0.2f, false, 1.0f, 0.1f, false},
      {"0.55 s of play around a popup over a board at rest", Stage::AtRest, 0, 0.2f, true, 1.0f, 0.35f, false},
      {"popup while the bricks fly", Stage::BricksFlying, 0, 0.2f, true, 1.0f, 0.1f, true},
      {"the same wait while the bricks fly", Stage::BricksFlying, 0, 0.2f, false, 1.0f, 0.1f, false},
      {"0.55 s of play around a popup while the bricks fly", Stage::BricksFlying, 0, 0.2f, true, 1.0f, 0.35f, false},
      {"popup while a point bonus ages", Stage::PointBonus, 0, 0.2f, true, 1.0f, 0.1f, true},
      {"the same wait while a point bonus ages", Stage::PointBonus, 0, 0.2f, false, 1.0f, 0.1f, false},
      {"0.55 s of play around a popup while a point bonus ages", Stage::PointBonus, 0, 0.2f, true, 1.0f, 0.35f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelLayer* layer = start("game_test");
    ASSERT_NE(layer, nullptr);
    game_support::reloadChangedIni(resources, kIni, "[game_test]\n", "[game_test]\nhint_delay=10\n");
    // Four reds earn the point bonus, three do not; the blue column is the group to double-tap.
    const bool bonus = c.stage == Stage::PointBonus;
    layer->placeTags(bonus ? boardOf({"RRRRBEEE", "EEEEBEEE", "EEEEBEEE"})
                           : boardOf({"RRRBEEEE", "EEEBEEEE", "EEEBEEEE"}));
    const int blues = bonus ? 4 : 3;
    tap(layer, 0, 2);
    tap(layer, 0, 2);
    const int score = layer->getScore();
    ASSERT_GT(score, 0);
    if (c.stage == Stage::BricksFlying) {
      settle(layer);  // refilled: the board takes taps again
    } else {
      untilResting();
    }
    pass(c.pause);
    tap(layer, blues, 0);
    frame(0);
    pass(c.before);
    MenuLayer* ask = nullptr;
    if (c.popup) {
      ask = askMain(layer);
      ASSERT_NE(ask, nullptr);
      EXPECT_EQ(director->isStageIdle(), c.stage != Stage::BricksFlying) << "frames only while the bricks fly";
      if (bonus) {
        EXPECT_LT(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken) << "a rest until the bonus ends";
      }
    }
    pass(c.middle);
    if (ask) answerContinue(ask);
    pass(c.after);
    tap(layer, blues, 0);
    EXPECT_EQ(layer->getScore() > score, c.clears) << "the blue column is cleared";
  }
}

// The hints come after hint_delay seconds of play since the last clear: time behind the layer's popup does not
// count, time before it does, whether the board was resting then or not.
TEST_F(LevelLayerTest, HintsComeAfterTheirDelayOfPlayWhateverThePopupInBetween) {
  struct Case {
    const char* name;
    float before;  // seconds from the clear to the popup
    float behind;  // seconds the popup is open
    bool bonus;    // a point bonus on the board (5 s): behind the popup the layer rests only until it runs out
  } cases[] = {
      {"popup while the bricks still fly", 0.2f, 2.0f, false},
      {"popup while the board rests", 6.0f, 4.0f, false},
      {"popup after the hints came", 11.0f, 1.0f, false},
      {"point bonus, answered before it runs out", 3.5f, 1.0f, true},
      {"point bonus that runs out behind the popup", 3.5f, 4.0f, true},
  };
  constexpr float kHintDelay = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelLayer* layer = start("game_test");
    ASSERT_NE(layer, nullptr);
    game_support::reloadChangedIni(resources, kIni, "[game_test]\n", "[game_test]\nhint_delay=10\n");
    layer->placeTags(c.bonus ? boardOf({"RRRRBEEE", "EEEEBEEE", "EEEEBEEE"})
                             : boardOf({"RRRBEEEE", "EEEBEEEE", "EEEBEEEE"}));
    tap(layer, 0, 2);
    tap(layer, 0, 2);
    ASSERT_GT(layer->getScore(), 0);
    pass(c.before);
    layer->onClick(hud, nullptr, "ask_main");
    MenuLayer* ask = game_support::lastChildOfType<MenuLayer>(layer);
    ASSERT_NE(ask, nullptr);
    frame(0);
    pass(c.behind);
    EXPECT_EQ(wobblingBricks(layer), 0) << "no hints behind the popup";
    ask->onItemClicked(ask->findNodeByFunction("close_menu"));
    frame(0);
    float after = 0;
    while (wobblingBricks(layer) == 0 && after < 20) {
      pass(1.0f / 60);
      after += 1.0f / 60;
    }
    EXPECT_NEAR(after, std::max(0.0f, kHintDelay - c.before), 0.05f);
  }
}

TEST_F(LevelLayerTest, LeavingOffersTheScoreToTheTable) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRREEEEE"}));
  tap(layer, 0, 0);
  tap(layer, 0, 0);
  ASSERT_GT(layer->getScore(), 0);
  layer->onClick(hud, nullptr, "ask_main");
  EXPECT_EQ(countPopups(layer, "popup_exit_to_main"), 1);
  layer->onClick(hud, nullptr, "game_over");
  frames(120);  // a transition, if the section names one
  EXPECT_NE(dynamic_cast<HighscoreEntryScene*>(director->getRunningScene()), nullptr);
}

TEST_F(LevelLayerTest, LeavingWithoutPointsGoesToTheMainMenu) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->getScore(), 0);
  layer->onClick(hud, nullptr, "game_over");
  frames(120);
  auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getSection(), "menu_main");
  std::string bytes;
  EXPECT_FALSE(readDataFile("h-normal", bytes));
}

TEST_F(LevelLayerTest, ScoreBelowAFullTableGoesToTheMainMenu) {
  HighscoreTable table;
  for (int i = 0; i < 10; ++i) table.push_back(makeHighscoreEntry("ace", 3, 1000));
  ASSERT_TRUE(writeHighscoreTable("h-normal", table));
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->onClick(hud, nullptr, "game_over");
  frames(120);
  auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getSection(), "menu_main");
}

TEST_F(LevelLayerTest, LongRandomPlayKeepsEveryBrickInOnePlace) {
  LevelLayer* layer = start("game_test");
  ASSERT_NE(layer, nullptr);
  layer->getRandom().setState(2026);
  uint32_t pick = 12345;
  auto nextPick = [&](int n) {
    pick = pick * 1664525u + 1013904223u;
    return static_cast<int>((pick >> 8) % static_cast<uint32_t>(n));
  };
  for (int step = 0; step < 300; ++step) {
    const int col = nextPick(8), row = nextPick(9);
    switch (nextPick(6)) {
      case 0:
      case 1:
        tap(layer, col, row);
        tap(layer, col, row);
        break;
      case 2: {
        CCTouch* touch = touchAt(layer, col + 0.5f, row + 0.5f);
        layer->ccTouchBegan(touch, nullptr);
        const float dx = nextPick(2) ? 60.0f : -60.0f;
        const bool vertical = nextPick(2);
        touch->setTouchInfo(1, touch->getLocationInView().x + (vertical ? 0 : dx),
                            touch->getLocationInView().y + (vertical ? dx : 0));
        layer->ccTouchMoved(touch, nullptr);
        layer->ccTouchEnded(touch, nullptr);
        break;
      }
      case 3:
        layer->onClick(hud, nullptr, "undo");
        break;
      default:
        frames(nextPick(30));
        break;
    }
    if (layer->isLevelWon()) {
      for (unsigned i = 0; i < layer->getChildrenCount(); ++i)
        if (auto* popup = dynamic_cast<MenuLayer*>(layer->getChildren()->objectAtIndex(i))) {
          layer->onClick(popup, nullptr, "next_level");
          break;
        }
    }
    frames(40);  // the double-tap window closes

    // Every brick sprite is in its pool or in exactly one cell, never both.
    std::set<CCSprite*> seen;
    int onBoard[bottle::kMaxBrickTypes] = {};
    for (int c = 0; c < bottle::kColumns; ++c)
      for (int r = 0; r < bottle::kRows; ++r)
        if (CCSprite* sprite = layer->brickAt(c, r)) {
          ASSERT_TRUE(seen.insert(sprite).second) << "step " << step;
          ASSERT_TRUE(sprite->isVisible()) << "step " << step;
          if (sprite->getTag() >= 1) ++onBoard[sprite->getTag() - 1];
        }
    for (int t = 0; t < layer->getBrickCount(); ++t)
      ASSERT_EQ(onBoard[t] + layer->getPoolCount(t), LevelLayer::kPoolSize) << "step " << step << " type " << t;
  }
  settle(layer);
  EXPECT_EQ(bricksOnBoard(layer), 72);
  EXPECT_GT(layer->getScore(), 0);
  EXPECT_GT(layer->getLevel(), 1);
}
