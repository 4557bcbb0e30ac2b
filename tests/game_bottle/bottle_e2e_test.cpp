// The original bottle game in the real program, the way a player gets there: the main menu's button, a double
// click on a group, the exit popup, and the highscore entry that stores the points of that clear.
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
using e2e::kIntroStart;
using e2e::kMainOriginal;
using Point = e2e::DesignPoint;

constexpr Point kHudExit{606, 826};
constexpr Point kExitPopupExit{200, 380};

void click(const GameProcess& game, Point p) { game.click(p); }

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
