// The trouble-mode layer on a headless stage: a small game section written by the test, touches handed to
// the layer in design coordinates, frames stepped with a fixed dt and the layer's generator seeded by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "app/reload_registry.h"
#include "app/sound_setting.h"
#include "framework/cocos2d.h"
#include "game/GameScene.h"
#include "game/LevelPuzzleTrouble.h"
#include "game/particle_cache.h"
#include "game/trouble_progress.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/highscore_table.h"
#include "tests/framework_menus/particle_fixture.h"
#include "tests/game_support/game_stage.h"
#include "tests/game_trouble/trouble_test_board.h"

USING_NS_CC;
using namespace trouble;
using namespace trouble_test;
using game_support::countPopups;

namespace {

// Types in the order of trouble_test_board.h: red, green, joker, "empty", bomb. The bonus sections come in
// the order of its letters h v a n z.
const char* const kIni = R"([game_trouble_test]
menu=menu_trouble_test
scoremul_1=1
scoremul_2=31
bricks_per_level=20
drop_delay(1)=3
drop_delay(4)=1.5
goal_x=600
goal_y=826
combo_x=430
combo_y=800
combo_w=20
combo_h=18
brick(1)=brick_red
chance(1)=30
brick(2)=brick_green
chance(2)=30
brick(3)=brick_joker
chance(3)=3
brick(4)=brick_empty
chance(4)=1
brick(5)=brick_bomb
chance(5)=3

[game_fast_trouble]
menu=menu_trouble_test
drop_delay(1)=0.1
brick(1)=brick_red
chance(1)=1
brick(2)=brick_green
chance(2)=1

[game_no_trouble]
menu=menu_trouble_test
brick(1)=brick_red
chance(1)=-5

[brick_red]
image=red.png
particle=burst.plist
particle_goal=burst.plist
[brick_green]
image=green.png
[brick_joker]
image=red.png
function=joker
[brick_empty]
function=empty
[brick_bomb]
function=bomb_3x3
particle=burst.plist

[hitcombo0]
pattern(1)=XXX
pattern(2)=X..
bonus(1)=bonus_row
bonus(2)=bonus_col
[hitcombo1]
pattern(1)=X
bonus(1)=bonus_red
bonus(2)=bonus_none
bonus(3)=bonus_nothing

[bonus_row]
effect=kill_h
[bonus_col]
effect=kill_v
[bonus_red]
kill_all=brick_red
[bonus_none]
image=red.png
[bonus_nothing]
kill_all=brick_purple

[pointbonus0]
image=green.png
bricks=9
points=1000
time=5

[menu_trouble_test]
pos(1)=100,820
id(1)=score
type(1)=text
text(1)=0
pos(2)=300,820
id(2)=level
type(2)=text
text(2)=?

[popup_game_over]
popup=1
pos(1)=320,430
function(1)=game_over
text(1)=Over

[popup_exit_to_main]
popup=1
pos(1)=320,430
function(1)=close_menu
text(1)=Continue

[menu_main]
pos(1)=320,430
text(1)=Main
)";

// A generator state whose first draw of next(n) gives value.
uint32_t seedDrawingFirst(unsigned n, unsigned value) {
  for (uint32_t seed = 0;; ++seed) {
    Random random(seed);
    if (random.next(n) == value) return seed;
  }
}

class TroubleLayerTest : public game_support::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    setenv("XDG_DATA_HOME", resources.path().c_str(), 1);
    setenv("BRELLOQUIN_SEED", "1", 1);
    setSoundOn(false);
    resources.write("red.png", particle_fixture::whitePng(8));
    resources.write("green.png", particle_fixture::whitePng(8));
    resources.write("burst.plist", particle_fixture::plistText(particle_fixture::basicKeys()));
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

  LevelPuzzleTrouble* start(const char* name = "game_trouble_test") { return startGame<LevelPuzzleTrouble>(name); }

  // A touch at a point of the board in cell units.
  CCTouch* touchAt(LevelPuzzleTrouble* layer, float fx, float fy, int id = 1) {
    return game_support::touchAtBoardPoint(layer, CCPoint(fx * 90 + 5, fy * 72), id);
  }
  void tap(LevelPuzzleTrouble* layer, int col, int row) {
    game_support::tap(layer, touchAt(layer, col + 0.5f, row + 0.5f));
  }
  void drag(LevelPuzzleTrouble* layer, int col, int row, float toX, float toY) {
    CCTouch* touch = touchAt(layer, col + 0.5f, row + 0.5f);
    EXPECT_TRUE(layer->ccTouchBegan(touch, nullptr));
    layer->ccTouchMoved(touchAt(layer, toX, toY), nullptr);
    layer->ccTouchEnded(touchAt(layer, toX, toY), nullptr);
  }
  // The tags of the layer's board.
  static Board tagsOf(LevelPuzzleTrouble* layer) {
    Board board{};
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r)
        if (CCSprite* s = layer->brickAt(c, r)) board[c][r] = CellState{s->getTag(), true, false};
    return board;
  }
  static int countTagged(CCNode* layer, int tag) {
    int count = 0;
    for (unsigned i = 0; i < layer->getChildrenCount(); ++i)
      count += static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i))->getTag() == tag;
    return count;
  }
  // Rows 0-9 of every column filled so that no two neighbours match.
  static std::vector<std::string> fullChequerBoard() {
    std::vector<std::string> lines = {"......."};
    for (int row = 9; row >= 0; --row) lines.push_back(row % 2 ? "RGRGRGR" : "GRGRGRG");
    return lines;
  }

  fixtures::ResourceFolder resources;
};

TEST_F(TroubleLayerTest, StartsWithFiveFullRowsAndNothingToClear) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getBrickCount(), 5);
  const Board board = tagsOf(layer);
  int pooled = 0;
  for (int t = 0; t < 5; ++t) pooled += layer->getPoolCount(t);
  EXPECT_EQ(pooled, 5 * kPoolSize - 35);
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      EXPECT_EQ(board[c][r].tag != 0, r < 5) << c << "," << r;
      if (layer->getRules().kindOfTag(board[c][r].tag) == kNormal) {
        EXPECT_EQ(planResolve(board, layer->getRules(), {c, r}, true, true).count, 0) << c << "," << r;
      }
    }
  }
  EXPECT_EQ(hudText("level"), "1");
  EXPECT_EQ(hudText("score"), "0");
  EXPECT_FLOAT_EQ(layer->getDropDelay(), 3.0f);
  EXPECT_EQ(layer->getBricksToNextLevel(), 20);
  EXPECT_EQ(layer->getBonusSections(),
            (std::vector<std::string>{"bonus_row", "bonus_col", "bonus_red", "bonus_none", "bonus_nothing"}));
}

TEST_F(TroubleLayerTest, SectionWithoutAPositiveChanceMakesNoGame) {
  EXPECT_EQ(GameScene::create("game_no_trouble"), nullptr);
}

TEST_F(TroubleLayerTest, SettledStraightRunClearsByItselfAndScores) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"R......", "R.G..GG", "R.GG.GG"}));
  frames(30);
  const Board board = tagsOf(layer);
  EXPECT_EQ(text(board, 3), (std::vector<std::string>{".......", "..G..GG", "..GG.GG"}))
      << "the reds clear; the L of greens and the square do not";
  EXPECT_EQ(layer->getScore(), 3 * 2 * 31);
  EXPECT_EQ(layer->getBricksToNextLevel(), 17);
  frames(30);
  EXPECT_EQ(hudText("score"), "186") << "the score rolls up digit by digit";
}

TEST_F(TroubleLayerTest, JokerGroupClearsOnlyByDoubleTap) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"RRJ...."}));
  frames(30);
  EXPECT_EQ(text(tagsOf(layer), 1), (std::vector<std::string>{"RRJ...."}));
  tap(layer, 0, 0);  // picks the brick up and puts it back
  EXPECT_EQ(layer->getScore(), 0);
  tap(layer, 0, 0);
  EXPECT_EQ(layer->getScore(), 186);
  frames(30);
  EXPECT_EQ(text(tagsOf(layer), 1), (std::vector<std::string>{"......."}));
}

TEST_F(TroubleLayerTest, DoubleTapOnABombClearsItsBlockAndChains) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GRG....", "RJRG...", "GROR...", "RGRGRGR"}));
  tap(layer, 2, 1);
  tap(layer, 2, 1);
  // The blast takes columns 1-3 of rows 0-2, the joker included; the bomb's own cell, hit again, finds
  // nothing more.
  EXPECT_EQ(text(tagsOf(layer), 4), (std::vector<std::string>{"GRG....", "R......", "G......", "R...RGR"}));
  EXPECT_EQ(layer->getScore(), 9 * 8 * 31);
  int pointBonuses = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      if (!layer->pointBonusAt(c, r)) continue;
      ++pointBonuses;
      EXPECT_NE(layer->brickAt(c, r), nullptr) << "a point bonus lies on a brick";
    }
  EXPECT_EQ(pointBonuses, 1) << "nine bricks earn the point bonus";
}

TEST_F(TroubleLayerTest, DoubleTapOnAJokerOrAnEmptyBrickDoesNothing) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"JRR...E"}));
  for (int col : {0, 6}) {
    tap(layer, col, 0);
    tap(layer, col, 0);
  }
  EXPECT_EQ(text(tagsOf(layer), 1), (std::vector<std::string>{"JRR...E"}));
}

TEST_F(TroubleLayerTest, RowBonusClearsTheWholeRow) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GRGRGRG", "RGRhRGR", "GRGRGRG"}));
  tap(layer, 3, 1);
  tap(layer, 3, 1);
  EXPECT_EQ(text(tagsOf(layer), 3), (std::vector<std::string>{"GRGRGRG", ".......", "GRGRGRG"}));
  EXPECT_EQ(layer->getScore(), 7 * 6 * 31);
}

TEST_F(TroubleLayerTest, DragIntoAnEmptyNeighbourMovesTheBrickAndItFalls) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"G......", "R......"}));
  drag(layer, 0, 1, 1.6f, 1.5f);
  EXPECT_EQ(text(tagsOf(layer), 2), (std::vector<std::string>{".G.....", "R......"}));
  frames(40);
  EXPECT_EQ(text(tagsOf(layer), 2), (std::vector<std::string>{".......", "RG....."}));
  EXPECT_EQ(layer->brickAt(1, 0)->getPositionY(), cellCentreY(0));
}

TEST_F(TroubleLayerTest, DragBackIntoItsOwnCellSwapsNothing) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GR....."}));
  CCSprite* green = layer->brickAt(0, 0);
  CCTouch* touch = touchAt(layer, 0.5f, 0.5f);
  ASSERT_TRUE(layer->ccTouchBegan(touch, nullptr));
  layer->ccTouchMoved(touchAt(layer, 1.5f, 0.5f), nullptr);
  layer->ccTouchMoved(touchAt(layer, 0.6f, 0.5f), nullptr);
  layer->ccTouchEnded(touchAt(layer, 0.6f, 0.5f), nullptr);
  EXPECT_EQ(layer->brickAt(0, 0), green);
  EXPECT_EQ(green->getScale(), 1.0f);
  EXPECT_EQ(green->getOpacity(), 255);
  EXPECT_EQ(green->getPositionX(), cellCentreX(0));
}

TEST_F(TroubleLayerTest, HeldBrickSurvivesABlastUnderTheFinger) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GO....."}));
  CCSprite* green = layer->brickAt(0, 0);
  CCTouch* finger = touchAt(layer, 0.5f, 0.5f, 7);
  ASSERT_TRUE(layer->ccTouchBegan(finger, nullptr));
  EXPECT_EQ(layer->resolveAt(1, 0, false, true), 1);
  EXPECT_EQ(layer->brickAt(0, 0), green);
  layer->ccTouchCancelled(finger, nullptr);
  EXPECT_TRUE(green->isVisible());
}

TEST_F(TroubleLayerTest, ABrickRestingInTheSpawnRowEndsTheGameOnce) {
  LevelPuzzleTrouble* layer = start("game_fast_trouble");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf(fullChequerBoard()));
  frame();
  EXPECT_EQ(layer->getWarningColumn(), 0) << "a column filled to row 9 lights the warning";
  frames(60);
  EXPECT_FALSE(layer->isGameOverShown()) << "a new brick waits 2 s in the spawn row";
  frames(90);
  EXPECT_TRUE(layer->isGameOverShown());
  EXPECT_EQ(countPopups(layer, "popup_game_over"), 1);
  frames(120);
  EXPECT_EQ(countPopups(layer, "popup_game_over"), 1);
  int spawned = 0;
  for (int c = 0; c < kColumns; ++c) spawned += layer->brickAt(c, kSpawnRow) != nullptr;
  EXPECT_EQ(spawned, kColumns) << "drops go on until every spawn cell is full";
}

TEST_F(TroubleLayerTest, AGroupReachingIntoTheSpawnRowClearsCompletely) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> lines = {"R......", "R......", "R......"};
  for (int row = 7; row >= 0; --row) lines.push_back(row % 2 ? "G......" : "R......");
  layer->placeTags(boardOf(lines));
  frames(30);
  for (int row = 8; row < kRows; ++row) EXPECT_EQ(layer->brickAt(0, row), nullptr) << row;
  EXPECT_EQ(layer->getScore(), 186);
}

TEST_F(TroubleLayerTest, ABrickWaitingInTheSpawnRowJoinsTheGroupBelowIt) {
  struct Case {
    const char* name;
    int redsBelow;  // reds in column 0 right under the new red, the rest of the column alternating below them
  } cases[] = {{"TwoRedsBelow", 2}, {"ThreeRedsBelow", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelPuzzleTrouble* layer = start();
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> lines = {"R......"};  // row 10, the spawn row
    for (int row = 9; row >= 0; --row) {
      const bool red = row >= 10 - c.redsBelow || (10 - c.redsBelow - row) % 2 == 0;
      lines.push_back(red ? "R......" : "G......");
    }
    layer->placeTags(boardOf(lines));
    layer->brickAt(0, kSpawnRow)->runAction(CCDelayTime::create(2.0f));  // as a dropped brick waits
    frames(20);
    const int cleared = c.redsBelow + 1;
    EXPECT_EQ(layer->getScore(), cleared * (cleared - 1) * 31);
    for (int row = kSpawnRow; row > kSpawnRow - cleared; --row) EXPECT_EQ(layer->brickAt(0, row), nullptr) << row;
    frames(120);  // the wait is over
    EXPECT_FALSE(layer->isGameOverShown());
  }
}

TEST_F(TroubleLayerTest, TheGameWaitsBehindItsOwnPopups) {
  LevelPuzzleTrouble* layer = start("game_fast_trouble");
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf(fullChequerBoard()));
  layer->onClick(hud, nullptr, "ask_main");
  MenuLayer* ask = game_support::lastChildOfType<MenuLayer>(layer);
  ASSERT_NE(ask, nullptr);
  frames(10 * 60);
  EXPECT_FALSE(layer->isGameOverShown());
  EXPECT_EQ(countPopups(layer, "popup_game_over"), 0);
  EXPECT_EQ(layer->getComboIndex(), -1) << "no combo is offered behind the question";
  for (int c = 0; c < kColumns; ++c) EXPECT_EQ(layer->brickAt(c, kSpawnRow), nullptr) << "nothing dropped in " << c;
  EXPECT_TRUE(director->isStageIdle()) << "a board that stands still draws no frames";
  EXPECT_EQ(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken);

  CCNode* resume = ask->findNodeByFunction("close_menu");
  ASSERT_NE(resume, nullptr);
  ask->onItemClicked(resume);
  frames(150);  // a drop, its 2 s wait, and the game is over
  EXPECT_TRUE(layer->isGameOverShown());
  EXPECT_EQ(countPopups(layer, "popup_exit_to_main"), 0);
}

// Behind the popup the board is a still picture: a new brick's wait in the spawn row stands still and goes on
// after the answer; what falls stops where it is and lands afterwards.
TEST_F(TroubleLayerTest, BehindThePopupTheBoardStandsStillAndItsWaitsGoOnAfter) {
  LevelPuzzleTrouble* layer = start("game_trouble_test");  // a drop every 3 s
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GRGRGRG"}));
  CCSprite* waiting = nullptr;
  int col = -1;
  for (int i = 0; i < 5 * 60 && !waiting; ++i) {
    frame();
    for (int c = 0; c < kColumns && !waiting; ++c)
      if ((waiting = layer->brickAt(c, kSpawnRow))) col = c;
  }
  ASSERT_NE(waiting, nullptr) << "a brick was dropped";
  pass(1.0f);
  ASSERT_EQ(layer->brickAt(col, kSpawnRow), waiting) << "it waits two seconds";

  layer->onClick(hud, nullptr, "ask_main");
  MenuLayer* ask = game_support::lastChildOfType<MenuLayer>(layer);
  ASSERT_NE(ask, nullptr);
  frame(0);
  const float y = waiting->getPositionY();
  pass(30.0f);
  EXPECT_EQ(layer->brickAt(col, kSpawnRow), waiting) << "the wait stands still behind the popup";
  EXPECT_EQ(waiting->getPositionY(), y);
  EXPECT_TRUE(director->isStageIdle()) << "a still board draws no frames";
  EXPECT_EQ(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken);

  ask->onItemClicked(ask->findNodeByFunction("close_menu"));
  frame(0);
  pass(0.9f);
  EXPECT_EQ(layer->brickAt(col, kSpawnRow), waiting) << "the rest of the wait comes after the answer";
  pass(0.2f);
  EXPECT_NE(layer->brickAt(col, kSpawnRow), waiting) << "then it falls";
  EXPECT_LT(waiting->getPositionY(), y);
}

// A double tap clears its group when its second tap comes within half a second of play after the first. Time
// behind the game's question is no play, whichever way it reaches the layer: as frames while the sparks of a
// clear still burn, as idle time handed over when a point bonus's rest runs out, or not at all on a still board.
// The same wait without the question closes the window, and so do 0.55 s of play split around the question: it
// holds the window where it was, it does not open it afresh.
TEST_F(TroubleLayerTest, TheDoubleTapWindowStandsStillBehindThePopup) {
  struct Case {
    const char* name;
    float pause;  // seconds from the landing of the group to its first tap: at 0 the clear's sparks still burn
    bool bonus;   // the clear before it earns a point bonus (5 s)
    bool popup;   // open 1 s, 0.2 s of play after the first tap, or the same wait without it
    float after;  // seconds of play from there to the second tap
    bool clears;
  } cases[] = {
      {"popup while the sparks burn", 0, false, true, 0.1f, true},
      {"the same wait while the sparks burn", 0, false, false, 0.1f, false},
      {"0.55 s of play around a popup while the sparks burn", 0, false, true, 0.35f, false},
      {"popup over a still board", 2.0f, false, true, 0.1f, true},
      {"the same wait over a still board", 2.0f, false, false, 0.1f, false},
      {"0.55 s of play around a popup over a still board", 2.0f, false, true, 0.35f, false},
      {"popup while a point bonus ages", 2.0f, true, true, 0.1f, true},
      {"the same wait while a point bonus ages", 2.0f, true, false, 0.1f, false},
      {"0.55 s of play around a popup while a point bonus ages", 2.0f, true, true, 0.35f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_support::reloadChangedIni(resources, kIni, "bricks=9", c.bonus ? "bricks=3" : "bricks=9");
    LevelPuzzleTrouble* layer = start();
    ASSERT_NE(layer, nullptr);
    // The reds clear by themselves; the greens and the joker fall into their row, a group only a double tap
    // clears. The "empty" bricks stay where they are, and so does a point bonus that the draw puts on one.
    layer->placeTags(boardOf({"GGJEEEE", "RRREEEE"}));
    const auto landed = [layer] {
      for (int col = 0; col < 3; ++col) {
        CCSprite* brick = layer->brickAt(col, 0);
        if (!brick || brick->getTag() == kRed || brick->getPositionY() != cellCentreY(0)) return false;
      }
      return true;
    };
    for (int i = 0; i < 120 && !landed(); ++i) frame();
    ASSERT_TRUE(landed());
    const int score = layer->getScore();
    ASSERT_GT(score, 0);
    pass(c.pause);
    tap(layer, 0, 0);
    frame(0);
    pass(0.2f);
    MenuLayer* ask = nullptr;
    if (c.popup) {
      ask = askMain(layer);
      ASSERT_NE(ask, nullptr);
      EXPECT_EQ(director->isStageIdle(), c.pause > 0) << "frames only while the sparks burn";
      if (c.bonus) {
        EXPECT_LT(director->secondsUntilBusy(), CCScheduler::kRestUntilWoken) << "a rest until the bonus ends";
      }
    }
    pass(1.0f);
    if (ask) answerContinue(ask);
    pass(c.after);
    tap(layer, 0, 0);
    EXPECT_EQ(layer->getScore() > score, c.clears) << "the greens and the joker are cleared";
  }
}

TEST_F(TroubleLayerTest, AReloadChangesWhatABonusBrickClears) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  game_support::reloadChangedIni(resources, kIni, "[bonus_row]\neffect=kill_h", "[bonus_row]\neffect=kill_v");
  layer->placeTags(boardOf({"GRGRGRG", "RGRhRGR", "GRGRGRG"}));
  tap(layer, 3, 1);
  tap(layer, 3, 1);
  EXPECT_EQ(text(tagsOf(layer), 3), (std::vector<std::string>{"GRG.GRG", "RGR.RGR", "GRG.GRG"}));
}

TEST_F(TroubleLayerTest, WarningLightStopsWhenRowNineEmpties) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  std::vector<std::string> lines = {"......."};
  for (int row = 9; row >= 0; --row) lines.push_back(row % 2 ? "...R..." : "...G...");
  layer->placeTags(boardOf(lines));
  frames(5);
  ASSERT_EQ(layer->getWarningColumn(), 3);
  int dimmed = 0;
  for (int r = 0; r < kFieldRows; ++r) dimmed += layer->brickAt(3, r)->getOpacity() == 140;
  EXPECT_EQ(dimmed, 1);
  layer->killBrick(3, 9, false, false);
  frame();
  EXPECT_EQ(layer->getWarningColumn(), -1);
  frame();
  for (int r = 0; r < kFieldRows - 1; ++r) EXPECT_EQ(layer->brickAt(3, r)->getOpacity(), 255) << r;
}

TEST_F(TroubleLayerTest, ComboIsOfferedAfterTwoSecondsAndAMatchingGroupDropsABonus) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GRGRGRG", "RGRGRGR"}));  // 7 settled of each colour: both qualify
  layer->getRandom().setState(seedDrawingFirst(2, 0));  // the L of four
  testing::internal::CaptureStdout();
  frames(115);
  EXPECT_EQ(layer->getComboIndex(), -1);
  frames(10);
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(layer->getComboIndex(), 0);
  EXPECT_EQ(printed, "Combo: 0\n");
  EXPECT_EQ(countTagged(layer, LevelPuzzleTrouble::kComboSpriteTag), 4);
  // The same four mirrored do not hit it.
  layer->placeTags(boardOf({"..R....", "RRR...."}));
  frames(30);
  EXPECT_EQ(layer->getComboIndex(), 0);
  layer->placeTags(boardOf({"R......", "RRR...."}));
  frame();
  EXPECT_EQ(layer->getComboIndex(), -1);
  EXPECT_EQ(countTagged(layer, LevelPuzzleTrouble::kComboSpriteTag), 0);
  int bonuses = 0;
  for (int c = 0; c < kColumns; ++c) {
    CCSprite* top = layer->brickAt(c, kFieldRows - 1);
    if (top && top->getTag() < 0) {
      ++bonuses;
      EXPECT_TRUE(top->getTag() == -1 || top->getTag() == -2) << "one of the combo's own bonuses";
    }
  }
  EXPECT_EQ(bonuses, 1);
}

TEST_F(TroubleLayerTest, ShownComboTimesOutAfterThirtySecondsOnLevelOne) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"GRGRGRG", "RGRGRGR"}));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(layer->showNextCombo());
  testing::internal::GetCapturedStdout();
  layer->placeTags(boardOf({"G......"}));
  frames(29 * 60);
  EXPECT_GE(layer->getComboIndex(), 0);
  frames(2 * 60);
  EXPECT_EQ(layer->getComboIndex(), -1);
  EXPECT_EQ(countTagged(layer, LevelPuzzleTrouble::kComboSpriteTag), 0);
}

TEST_F(TroubleLayerTest, HudShowsScoreAndLevelAgainAfterAReload) {
  resources.write("game.ini", std::string(kIni));
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->placeTags(boardOf({"R......", "R......", "R......"}));
  frames(60);
  ASSERT_EQ(hudText("score"), "186");
  reloadAll();  // rebuilds the HUD from game.ini, whose labels read "0" and "?"
  EXPECT_EQ(hudText("level"), "?");
  frames(60);
  EXPECT_EQ(hudText("score"), "186");
  EXPECT_EQ(hudText("level"), "1");
}

TEST_F(TroubleLayerTest, LongRandomPlayKeepsEveryBrickAccountedFor) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  std::mt19937 player(5);
  std::uniform_real_distribution<float> fx(0.0f, 7.0f), fy(0.0f, 10.0f), step(-1.2f, 1.2f);
  testing::internal::CaptureStdout();
  for (int second = 0; second < 90; ++second) {
    for (int f = 0; f < 60; f += 6) {
      const float x = fx(player), y = fy(player);
      CCTouch* touch = touchAt(layer, x, y, f % 3);
      touch->retain();  // held over frames, whose ends drain the pool
      if (layer->ccTouchBegan(touch, nullptr)) {
        frames(2);
        if (player() % 2) layer->ccTouchMoved(touchAt(layer, x + step(player), y + step(player), f % 3), nullptr);
        frames(2);
        if (player() % 5) {
          layer->ccTouchEnded(touch, nullptr);
        } else {
          layer->ccTouchCancelled(touch, nullptr);
        }
      }
      touch->release();
      if (player() % 4 == 0) tap(layer, static_cast<int>(x), static_cast<int>(y));  // now and then a double tap
      frames(2);
    }
    std::set<CCSprite*> seen;
    std::array<int, kMaxBrickTypes> onBoard{};
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        CCSprite* sprite = layer->brickAt(c, r);
        if (!sprite) continue;
        ASSERT_TRUE(seen.insert(sprite).second) << "a brick in two cells";
        ASSERT_TRUE(sprite->isVisible());
        ASSERT_EQ(sprite->getParent(), layer);
        if (sprite->getTag() > 0) ++onBoard[sprite->getTag() - 1];
      }
    }
    for (int t = 0; t < layer->getBrickCount(); ++t) {
      ASSERT_EQ(onBoard[t] + layer->getPoolCount(t), kPoolSize) << "type " << t << " at " << second << " s";
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GT(layer->getScore(), 0);
}

TEST_F(TroubleLayerTest, AskMainOpensTheExitPopupAndGameOverLeavesForTheMainMenu) {
  LevelPuzzleTrouble* layer = start();
  ASSERT_NE(layer, nullptr);
  layer->onClick(hud, nullptr, "ask_main");
  EXPECT_EQ(countPopups(layer, "popup_exit_to_main"), 1);
  layer->onClick(hud, nullptr, "undo");
  EXPECT_EQ(countPopups(layer, "popup_exit_to_main"), 1);
  // A full table that a score of 0 does not reach: no entry scene, straight to the main menu.
  HighscoreTable full;
  for (int score = 1000; score >= 100; score -= 100) full.push_back(makeHighscoreEntry("p", 1, score));
  ASSERT_TRUE(writeHighscoreTable("h-normal", full));
  layer->onClick(hud, nullptr, "game_over");
  frames(120);
  auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getSection(), "menu_main");
}

}  // namespace
