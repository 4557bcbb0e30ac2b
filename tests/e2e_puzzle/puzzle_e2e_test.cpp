// The puzzle levels the way a player reaches them: main menu, the level chooser's keypad, a level, the editor.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Screenshot;
using namespace std::chrono_literals;

using e2e::kChooserClear;
using e2e::kChooserGo;
using e2e::kChooserOne;
using e2e::kMainPuzzles;
using Point = e2e::DesignPoint;

// Buttons of the shipped menus, in design units.
constexpr Point kChooserTwo{320, 570};
constexpr Point kChooserThree{440, 570};
constexpr Point kChooserFive{320, 490};
constexpr Point kChooserEdit{190, 230};
constexpr Point kEditorFile{604, 774};
constexpr Point kFileSave{320, 520};
constexpr Point kFileClose{320, 372};
constexpr Point kTileZero{36, 812};
constexpr Point kCornerSquare{40, 40};
constexpr Point kLeaveSave{320, 445};
constexpr Point kLeaveStay{320, 297};
// The editor's row of tiles, where the selected one pulses, and the bottom row of squares.
constexpr e2e::DesignBand kTileRow{780, 845};
constexpr e2e::DesignBand kBottomSquares{0, 80};

class Puzzles : public ::testing::Test {
 protected:
  // Clicks a point whose press changes the band and waits for that change; the changed shot.
  Screenshot click(Point p, e2e::DesignBand rows = {}) {
    SCOPED_TRACE("the click at " + std::to_string(p.x) + ", " + std::to_string(p.y));
    const Screenshot before = game.screenshot();
    game.click(p);
    return game.waitForScreenChange(before, rows);
  }
  // The level chooser, reached from the main menu's puzzle button once the intro has moved on to it.
  Screenshot openChooser() {
    EXPECT_TRUE(game.waitForWindow()) << game.output();
    const Screenshot main = e2e::toMainMenu(game);
    const Screenshot chooser = game.clickToNewScreen(kMainPuzzles);
    EXPECT_GT(chooser.difference(main), 1.0) << "the puzzle button did not open the chooser";
    return chooser;
  }
  // Types a level number on the chooser's keypad, after clearing what it showed.
  Screenshot typeLevel(std::initializer_list<Point> keys) {
    game.click(kChooserClear);
    for (Point key : keys) click(key);
    return game.waitForStillScreen();
  }

  // The editor on level 5, from the intro.
  Screenshot openEditor() {
    openChooser();
    typeLevel({kChooserFive});
    return game.clickToNewScreen(kChooserEdit);
  }
  // A stone of kind 0 on the bottom left square, which level 5 leaves empty; the tile is deselected again, so
  // that no button pulses.
  Screenshot placeStone() {
    click(kTileZero, kTileRow);
    click(kCornerSquare, kBottomSquares);
    game.click(kTileZero);
    game.waitForStillScreen(std::chrono::seconds(10), kTileRow);
    return game.waitForStillScreen();
  }

  GameProcess game;
};

TEST_F(Puzzles, TheChooserStartsTheTypedLevelAndKeepsItsNumber) {
  const Screenshot chooser = openChooser();
  click(kChooserOne);
  const Screenshot typed = game.waitForStillScreen();
  EXPECT_GT(typed.difference(chooser), 0.0) << "the number label did not change";
  const Screenshot level = game.clickToNewScreen(kChooserGo);
  EXPECT_GT(level.difference(typed), 1.0) << "no level on the screen";
  EXPECT_EQ(game.waitForDataFile("level"), std::optional<std::string>("1"));
}

TEST_F(Puzzles, ALevelNumberWithoutALevelStaysInTheChooser) {
  openChooser();
  const Screenshot typed = typeLevel({kChooserOne, kChooserTwo, kChooserThree});
  const Screenshot after = game.clickToNewScreen(kChooserGo);
  // The label's new text changes about one unit; a board in place of the chooser about fifty.
  EXPECT_GT(after.difference(typed), 0.0) << "the label does not say so";
  EXPECT_LT(after.difference(typed), 10.0) << "a level was started";
  EXPECT_EQ(game.waitForDataFile("level"), std::optional<std::string>("123"));
  EXPECT_TRUE(game.running());
}

TEST_F(Puzzles, TheEditorSavesTheLevelItOpened) {
  openEditor();
  game.clickToNewScreen(kEditorFile);
  game.click(kFileSave);
  const std::optional<std::string> file = game.waitForDataFile("level5");
  ASSERT_TRUE(file.has_value()) << game.output();
  EXPECT_EQ(file->rfind("[level5]\nmax_moves=", 0), 0u) << *file;
  EXPECT_NE(file->find("\ntype(8)="), std::string::npos) << *file;
  game.clickToNewScreen(kFileClose);
  EXPECT_EQ(game.dataFile("level"), std::optional<std::string>("5"));
  EXPECT_TRUE(game.running());
}

// Closing the window over unsaved edits asks first; the player may stay, or save and leave.
TEST_F(Puzzles, ClosingTheWindowOverUnsavedEditsAsksFirst) {
  const Screenshot opened = openEditor();
  const Screenshot edited = placeStone();
  EXPECT_GT(edited.difference(opened), 0.0) << "no stone placed";
  game.closeWindow();
  game.waitForScreenChange(edited);
  ASSERT_TRUE(game.running()) << "the game ended without asking";
  const Screenshot asked = game.waitForStillScreen();
  EXPECT_GT(asked.difference(edited), 5.0) << "no question on the screen";

  const Screenshot stayed = game.clickToNewScreen(kLeaveStay);
  EXPECT_TRUE(game.running());
  EXPECT_LT(stayed.difference(edited), 0.5) << "the editor is not back as it was";
  EXPECT_FALSE(game.dataFile("level5").has_value());

  game.closeWindow();
  game.waitForScreenChange(stayed);
  game.waitForStillScreen();
  game.click(kLeaveSave);
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
  const std::optional<std::string> file = game.dataFile("level5");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->find("\ntype(8)= 0 "), std::string::npos) << *file;
}

TEST_F(Puzzles, ClosingTheWindowOfAnUneditedLevelEndsTheGame) {
  openEditor();
  game.closeWindow();
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
  EXPECT_FALSE(game.dataFile("level5").has_value());
}

TEST_F(Puzzles, AQuitSignalEndsTheGameOverUnsavedEdits) {
  openEditor();
  placeStone();
  game.sendSignal(SIGTERM);
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
  EXPECT_FALSE(game.dataFile("level5").has_value());
}

}  // namespace
