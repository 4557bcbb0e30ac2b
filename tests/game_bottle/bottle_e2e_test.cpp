// The original bottle game in the real program, the way a player gets there: the main menu's button, a double
// click on a group, the exit popup, and the highscore entry that stores the points of that clear.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <thread>

#include "app/ini_store.h"
#include "game/Random.h"
#include "game/bottle_draw.h"
#include "game/bottle_rules.h"
#include "game/bottle_scoring.h"
#include "tests/e2e/game_process.h"

namespace {

using e2e::GameProcess;
using namespace std::chrono_literals;

constexpr uint32_t kSeed = 424242;

using e2e::kEntryDone;
using e2e::kEntryInput;
using e2e::kIntroStart;
using e2e::kMainOriginal;
using Point = e2e::DesignPoint;

constexpr Point kHudExit{606, 826};
constexpr Point kExitPopupExit{200, 380};

// The board the game deals from kSeed, worked out from the shipped rules.
struct Dealt {
  bottle::TagGrid grid;
  bottle::Rules rules;
};

Dealt dealOriginalGame() {
  IniStore store;
  loadIniFile(BRELLOQUIN_SOURCE_DIR "/resources/game.ini", store);
  Dealt dealt;
  std::vector<int> chances;
  for (int i = 1; i <= bottle::kMaxBrickTypes; ++i) {
    const std::string* chance = store.find("game_orig", "chance", i);
    if (!chance || parseIniInt(chance->c_str()) <= 0) break;
    chances.push_back(parseIniInt(chance->c_str()));
    const std::string* brick = store.find("game_orig", "brick", i);
    const std::string* function = brick ? store.find(*brick, "function", 0) : nullptr;
    dealt.rules.kind[i - 1] = bottle::kindFromFunction(function ? *function : "");
  }
  dealt.rules.brickCount = static_cast<int>(chances.size());
  const std::string* deck = store.find("game_orig", "use_deck", 0);
  Random random(kSeed);
  std::deque<int> cards;
  for (int col = 0; col < bottle::kColumns; ++col)
    for (int row = 0; row < bottle::kRows; ++row)
      dealt.grid.at(col, row) = 1 + bottle::drawBrickType(random, cards, deck && parseIniInt(deck->c_str()) != 0, chances);
  return dealt;
}

void click(const GameProcess& game, Point p) { game.click(p); }

}  // namespace

TEST(BottleGame, ADoubleClickedGroupScoresIntoTheHighscoreTable) {
  const Dealt dealt = dealOriginalGame();
  ASSERT_EQ(dealt.rules.brickCount, 8);
  bottle::Cell target{-1, -1};
  int bricks = 0;
  for (int col = 0; col < bottle::kColumns && target.col < 0; ++col)
    for (int row = 0; row < bottle::kRows && target.col < 0; ++row)
      if (dealt.rules.kindOfTag(dealt.grid.at(col, row)) == bottle::kNormal) {
        const bottle::ClearPlan plan = bottle::planClear(dealt.grid, dealt.rules, {col, row});
        if (plan.source == bottle::ClearPlan::Group && plan.count < 10) {
          target = {col, row};
          bricks = plan.count;
        }
      }
  ASSERT_GE(target.col, 0) << "the seed deals no group";

  GameProcess game({"-w480", "-h640"}, {}, {{"BRELLOQUIN_SEED", std::to_string(kSeed)}});
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  std::this_thread::sleep_for(300ms);
  click(game, kIntroStart);
  game.waitForStillScreen();
  click(game, kMainOriginal);
  std::this_thread::sleep_for(2s);  // the HUD's transition; the board itself never stands still (hints)

  const Point cell{target.col * 80 + 40.0f, target.row * 80 + 40.0f};
  click(game, cell);
  click(game, cell);
  std::this_thread::sleep_for(1500ms);
  click(game, kHudExit);
  std::this_thread::sleep_for(500ms);
  click(game, kExitPopupExit);
  std::this_thread::sleep_for(2s);
  click(game, kEntryInput);
  game.type("Bottle");
  click(game, kEntryDone);
  game.waitForStillScreen();

  std::optional<std::string> table;
  for (int i = 0; i < 60 && !table; ++i) {
    table = game.dataFile("h-normal");
    if (!table) std::this_thread::sleep_for(50ms);
  }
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
