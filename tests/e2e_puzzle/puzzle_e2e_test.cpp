// The puzzle levels the way a player reaches them: main menu, the level chooser's keypad, a level, the editor.
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Screenshot;
using namespace std::chrono_literals;

using e2e::kIntroStart;
using Point = e2e::DesignPoint;

// Buttons of the shipped menus, in design units.
constexpr Point kMainPuzzles{320, 396};
constexpr Point kChooserOne{200, 570};
constexpr Point kChooserTwo{320, 570};
constexpr Point kChooserThree{440, 570};
constexpr Point kChooserFive{320, 490};
constexpr Point kChooserClear{200, 330};
constexpr Point kChooserGo{440, 330};
constexpr Point kChooserEdit{190, 230};
constexpr Point kEditorFile{604, 774};
constexpr Point kFileSave{320, 520};
constexpr Point kFileClose{320, 372};

class Puzzles : public ::testing::Test {
 protected:
  void click(Point p) {
    game.click(p);
    std::this_thread::sleep_for(150ms);
  }
  // The level chooser, reached from the intro through the main menu's puzzle button.
  Screenshot openChooser() {
    EXPECT_TRUE(game.waitForWindow()) << game.output();
    std::this_thread::sleep_for(300ms);
    click(kIntroStart);
    game.waitForStillScreen();
    const Screenshot main = game.screenshot();
    click(kMainPuzzles);
    const Screenshot chooser = game.waitForStillScreen();
    EXPECT_GT(chooser.difference(main), 1.0) << "the puzzle button did not open the chooser";
    return chooser;
  }

  // A data folder file once the game has written it (it writes in its next frame after a click).
  std::optional<std::string> waitForFile(const std::string& name) {
    for (int i = 0; i < 100; ++i) {
      if (auto file = game.dataFile(name)) return file;
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  GameProcess game;
};

TEST_F(Puzzles, TheChooserStartsTheTypedLevelAndKeepsItsNumber) {
  const Screenshot chooser = openChooser();
  click(kChooserOne);
  const Screenshot typed = game.waitForStillScreen();
  EXPECT_GT(typed.difference(chooser), 0.0) << "the number label did not change";
  click(kChooserGo);
  const Screenshot level = game.waitForStillScreen();
  EXPECT_GT(level.difference(typed), 1.0) << "no level on the screen";
  EXPECT_EQ(waitForFile("level"), std::optional<std::string>("1"));
}

TEST_F(Puzzles, ALevelNumberWithoutALevelStaysInTheChooser) {
  openChooser();
  click(kChooserClear);
  for (Point key : {kChooserOne, kChooserTwo, kChooserThree}) click(key);
  const Screenshot typed = game.waitForStillScreen();
  click(kChooserGo);
  const Screenshot after = game.waitForStillScreen();
  // The label's new text changes about one unit; a board in place of the chooser about fifty.
  EXPECT_GT(after.difference(typed), 0.0) << "the label does not say so";
  EXPECT_LT(after.difference(typed), 10.0) << "a level was started";
  EXPECT_EQ(waitForFile("level"), std::optional<std::string>("123"));
  EXPECT_TRUE(game.running());
}

TEST_F(Puzzles, TheEditorSavesTheLevelItOpened) {
  openChooser();
  click(kChooserClear);
  click(kChooserFive);
  click(kChooserEdit);
  game.waitForStillScreen();
  click(kEditorFile);
  game.waitForStillScreen();
  click(kFileSave);
  const std::optional<std::string> file = waitForFile("level5");
  ASSERT_TRUE(file.has_value()) << game.output();
  EXPECT_EQ(file->rfind("[level5]\nmax_moves=", 0), 0u) << *file;
  EXPECT_NE(file->find("\ntype(8)="), std::string::npos) << *file;
  click(kFileClose);
  game.waitForStillScreen();
  EXPECT_EQ(game.dataFile("level"), std::optional<std::string>("5"));
  EXPECT_TRUE(game.running());
}

}  // namespace
