// Every shipped puzzle level played through the layer with a known solution: a change of the rules or of the
// shipped levels that makes a level unwinnable within its limits fails here.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

#include "app/ini_store.h"
#include "app/variant_toggle.h"
#include "puzzle_stage.h"

namespace {

using puzzle_test::PuzzleStage;

struct Solution {
  const char* level;
  // Steps, each a stone's square (column and row digits) and the direction it slides: L, R, U or D.
  const char* steps;
};

void PrintTo(const Solution& solution, std::ostream* out) { *out << solution.level; }

// Found with the level generator's solver (tools/gen_levels.py), which plays by the same rules.
constexpr Solution kSolutions[] = {
    {"level1", "40L"},
    {"level2", "60L 40L 32R 42R 30L"},
    {"level3", "50U 34D 33D 11R 21R 41U 31R"},
    {"level4", "25D 12R 70L 43L 33L"},
    {"level5", "43D 21R 33D 31R 42R 52R 41U 51U"},
    {"level6", "40L"},
    {"level7", "52L 51L 23R 41L 33D"},
    {"level8", "11R 60L 21R 52L 42D 22R 32R 42R"},
    {"level9", "40L 21D 70U 00R 52D"},
    {"level10", "44L 34L 24L 10U 11U 22R 32R 63L"},
    {"level11", "60L 50L 22R 51L 32D 33D 40L"},
    {"level12", "53D 31U 40R 50U"},
};

class ShippedLevel : public PuzzleStage, public ::testing::WithParamInterface<Solution> {
 protected:
  void SetUp() override {
    PuzzleStage::SetUp();
    g_variantToggle = true;  // the rules the levels were made for
  }
  void TearDown() override {
    g_variantToggle = true;
    PuzzleStage::TearDown();
  }
};

TEST_P(ShippedLevel, IsWonByItsSolutionWithinItsLimits) {
  start(GetParam().level, "", false);  // no file: the level comes from the shipped game.ini
  frame();
  ASSERT_EQ(popupSection(), "popup_level_info");
  closePopup();
  const LevelData& level = layer->getLevel();

  std::istringstream steps(GetParam().steps);
  std::string step;
  int count = 0;
  while (steps >> step) {
    ASSERT_EQ(step.size(), 3u) << step;
    ASSERT_FALSE(layer->isWon() || layer->isLost()) << "before step " << step;
    const int column = step[0] - '0', row = step[1] - '0';
    ASSERT_NE(layer->stoneAt(column, row), nullptr) << step;
    const float x = column + 0.5f, y = row + 0.5f;
    switch (step[2]) {
      case 'L': drag(column, row, x - 0.9f, y); break;
      case 'R': drag(column, row, x + 0.9f, y); break;
      case 'U': drag(column, row, x, y + 0.9f); break;
      case 'D': drag(column, row, x, y - 0.9f); break;
      default: FAIL() << step;
    }
    ++count;
    ASSERT_EQ(layer->getMovesUsed(), count) << "step " << step << " did not move its stone";
    frames(30);  // half a second of thinking per step
  }
  EXPECT_TRUE(layer->isWon());
  EXPECT_FALSE(layer->isLost());
  EXPECT_EQ(popupSection(), "popup_level_won");
  EXPECT_LE(layer->getMovesUsed(), level.maxMoves);
  EXPECT_GT(layer->getTimeLeft(), 0.0f);
  EXPECT_EQ(hiddenStones(), 0) << "every stone left on the board is shown";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(kSolutions),
                         [](const ::testing::TestParamInfo<Solution>& info) { return std::string(info.param.level); });

class ShippedLevels : public PuzzleStage {};

TEST_F(ShippedLevels, EachHasASolutionAbove) {
  size_t shipped = 0;
  while (getIniStore().sections.count("level" + std::to_string(shipped + 1))) ++shipped;
  EXPECT_EQ(shipped, std::size(kSolutions));
}

}  // namespace
