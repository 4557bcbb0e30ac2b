// The original bottle game in the real program, the way a player gets there: the main menu's button, double
// clicks on groups, the exit popup, and the highscore entry that stores the points of those clears.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

#include "game/bottle_scoring.h"
#include "tests/e2e/game_process.h"
#include "tests/game_bottle/seeded_deal.h"

namespace {

using e2e::GameProcess;
using namespace std::chrono_literals;

constexpr uint32_t kSeed = 424242;

using e2e::kEntryDone;
using e2e::kEntryInput;
using e2e::kMainOriginal;
using Point = e2e::DesignPoint;

constexpr Point kHudExit{606, 826};
// The HUD's rows above the board, which stand still once the game's scene is in.
constexpr e2e::DesignBand kHud{760, e2e::kDesignHeight};
constexpr Point kExitPopupExit{200, 380};

Point centreOf(bottle::Cell cell) { return {cell.col * 80 + 40.0f, cell.row * 80 + 40.0f}; }

// The seeded game from the main menu's button, once the HUD has come in (the board itself never stands still
// before its first clear: it shows its hints).
void startOriginalGame(const GameProcess& game) {
  const e2e::Screenshot main = e2e::toMainMenu(game);
  game.click(kMainOriginal);
  game.waitForScreenChange(main, kHud);
  game.waitForStillScreen(std::chrono::seconds(10), kHud);
}

// Double-clicks a group and waits until the board has settled after its clear (it shows no hints for a while);
// before that clear the hints keep the board moving. The settled picture.
e2e::Screenshot clearGroup(const GameProcess& game, bottle::Cell cell) {
  game.doubleClick(centreOf(cell));
  return game.waitForStillScreen();
}

// Leaves the game through the HUD's exit and its popup and enters the name; the stored table.
std::optional<std::string> leaveAndEnterName(const GameProcess& game, const std::string& name) {
  game.clickToNewScreen(kHudExit);
  game.clickToNewScreen(kExitPopupExit);
  game.click(kEntryInput);
  game.type(name);
  game.click(kEntryDone);
  return game.waitForDataFile("h-normal");
}

}  // namespace

TEST(BottleGame, ADoubleClickedGroupScoresIntoTheHighscoreTable) {
  const seeded_deal::Dealt dealt = seeded_deal::dealOriginalGame(BRELLOQUIN_SOURCE_DIR "/resources/game.ini", kSeed);
  ASSERT_EQ(dealt.rules.brickCount, 8);
  const std::optional<seeded_deal::Group> group = seeded_deal::firstSmallGroup(dealt);
  ASSERT_TRUE(group) << "the seed deals no group";
  const bottle::Cell target = group->cell;
  const int bricks = group->bricks;

  GameProcess game({"-w480", "-h640"}, {}, {{"BRELLOQUIN_SEED", std::to_string(kSeed)}});
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  startOriginalGame(game);
  clearGroup(game, target);
  const std::optional<std::string> table = leaveAndEnterName(game, "Bottle");
  ASSERT_TRUE(table) << game.output();
  ASSERT_EQ(table->size(), 8u + 24u);
  EXPECT_EQ(table->substr(8, 7), std::string("Bottle\0", 7));
  int32_t level = 0, score = 0;
  std::memcpy(&level, table->data() + 24, 4);
  std::memcpy(&score, table->data() + 28, 4);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(score, bottle::groupPoints(bricks, 1, 31)) << bricks << " bricks";
  EXPECT_TRUE(game.running());
}

// After a clear the board rests until its hints are due and the game draws nothing; a player who then points at
// a group and waits before the double click still clears it.
TEST(BottleGame, ADoubleClickAfterAStillPauseClears) {
  const seeded_deal::Dealt dealt = seeded_deal::dealOriginalGame(BRELLOQUIN_SOURCE_DIR "/resources/game.ini", kSeed);
  const std::optional<seeded_deal::Group> first = seeded_deal::firstSmallGroup(dealt);
  ASSERT_TRUE(first) << "the seed deals no group";
  const std::optional<seeded_deal::Group> second = seeded_deal::firstSmallGroup(dealt, first->columns);
  ASSERT_TRUE(second) << "the seed deals no second group away from the first";

  GameProcess game({"-w480", "-h640"}, {}, {{"BRELLOQUIN_SEED", std::to_string(kSeed)}});
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  startOriginalGame(game);
  const e2e::Screenshot resting = clearGroup(game, first->cell);
  game.pointAt(centreOf(second->cell));
  // The bricks have landed; the board now rests until its hints are due, ten seconds after the clear: no frames,
  // no input. The player waits part of that.
  std::this_thread::sleep_for(4s);
  game.doubleClickInPlace();
  game.waitForScreenChange(resting);
  game.waitForStillScreen();
  const std::optional<std::string> table = leaveAndEnterName(game, "Pause");
  ASSERT_TRUE(table) << game.output();
  ASSERT_EQ(table->size(), 8u + 24u);
  int32_t score = 0;
  std::memcpy(&score, table->data() + 28, 4);
  // The second group may have grown by the bricks that fell beside it, never shrunk.
  EXPECT_GE(score, bottle::groupPoints(first->bricks, 1, 31) + bottle::groupPoints(second->bricks, 1, 31))
      << "the second double click cleared its group";
}
