// The level editor through its touches and commands, its test play, and the level chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/ini_store.h"
#include "app/reload_registry.h"
#include "app/window_close_guard.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/text/CCTextFieldTTF.h"
#include "game/ChooseLevelScene.h"
#include "game/GameScene.h"
#include "game/level_file.h"
#include "puzzle_stage.h"

namespace {

using puzzle_test::PuzzleStage;
using test_support::readFile;
using test_support::writeFile;

// edit opens level3 from the given text through start with true and "menu_editor"; the tests below
// then find isEditing set. click sends a function name through onClick as if it came from the hud
// or from the given popup.
class LevelEditor : public PuzzleStage {
 protected:
  LevelTwisted* edit(const std::string& levelText) { return start("level3", levelText, true, "menu_editor"); }
  void click(const char* function, MenuLayer* from = nullptr) { layer->onClick(from ? from : hud, nullptr, function); }
  cocos2d::CCNode* button(const char* id) { return hud->findNodeById(id); }
};

// A fresh editor is on page 0 with no tile chosen and block tool 3, which frees both directions.
// Only the tile row is visible, at scale 0.75; the hidden rows sit at scale 0. After 30 frames
// there is still no popup and the time has not moved from 999.99.
TEST_F(LevelEditor, StartsOnTheTilePageWithNothingSelected) {
  edit("type(8)=0 . . . . . . .\n");
  EXPECT_TRUE(layer->isEditing());
  EXPECT_EQ(layer->getEditorPage(), 0);
  EXPECT_EQ(layer->getTileSelection(), -1);
  EXPECT_EQ(layer->getBlockSelection(), 3);
  EXPECT_FLOAT_EQ(button("tile0")->getScale(), 0.75f);
  EXPECT_FLOAT_EQ(button("block0")->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(button("conn0")->getScale(), 0.0f);
  frames(30);
  EXPECT_EQ(layer->getOpenPopup(), nullptr) << "no level information in the editor";
  EXPECT_FLOAT_EQ(layer->getTimeLeft(), 999.99f) << "no clock";
}

// Positions are in squares, so 0.5 is the middle of column 0. Only (0,0) carries a wall mark.
// After the drag the stone and its sprite are at column 3, while the mark stays on (0,0) and (3,0)
// stays unmarked.
TEST_F(LevelEditor, DraggingAStoneMovesItAndLeavesTheWallMarksOnTheSquares) {
  edit("type(8)=0 . . . . . . .\nwall(0)=. . . . . . . .\nwall(8)=# . . . . . . .\n");
  down(0.5f, 0.5f);
  move(1.5f, 0.5f);
  move(3.5f, 0.5f);
  up();
  const LevelData& level = layer->getLevel();
  EXPECT_EQ(level.cells[0][0].kind, kKindEmpty);
  EXPECT_TRUE(level.cells[0][0].wall);
  EXPECT_EQ(level.cells[3][0].kind, 0);
  EXPECT_FALSE(level.cells[3][0].wall);
  ASSERT_NE(layer->stoneAt(3, 0), nullptr);
  EXPECT_EQ(layer->stoneAt(0, 0), nullptr);
}

// A selected tile button runs a pulsing action, and deselecting stops it. During a drag each
// square touched takes the tile. The move to 20,20 clamps to (7,8), which gets a stone in editor
// mode.
TEST_F(LevelEditor, TileClicksSelectDeselectAndPaint) {
  edit("");
  click("tile5");
  EXPECT_EQ(layer->getTileSelection(), 5);
  EXPECT_GT(button("tile5")->numberOfRunningActions(), 0u);
  click("tile5");
  EXPECT_EQ(layer->getTileSelection(), -1);
  EXPECT_EQ(button("tile5")->numberOfRunningActions(), 0u);
  click("tile12");
  down(4.5f, 4.5f);
  move(5.5f, 4.5f);
  move(20.0f, 20.0f);  // past the top right corner: the last column and row
  up();
  EXPECT_EQ(layer->getLevel().cells[4][4].kind, 12);
  EXPECT_EQ(layer->getLevel().cells[5][4].kind, 12);
  EXPECT_EQ(layer->getLevel().cells[7][8].kind, 12);
  ASSERT_NE(layer->stoneAt(7, 8), nullptr);
  EXPECT_TRUE(layer->stoneAt(7, 8)->isInEditor());
  click("tile99");
  EXPECT_EQ(layer->getTileSelection(), 12) << "no such tile";
}

// Page 1 shows the block row at full scale with the current tool pulsing. The conn page shows its
// row at 0.75 with conn0 pulsing. The walls page, page 3, hides the conn row.
TEST_F(LevelEditor, PagesShowTheirButtonRows) {
  edit("");
  click("edit_moves");
  EXPECT_EQ(layer->getEditorPage(), 1);
  EXPECT_FLOAT_EQ(button("tile0")->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(button("block0")->getScale(), 1.0f);
  EXPECT_GT(button("block3")->numberOfRunningActions(), 0u) << "the current tool pulses";
  click("edit_conn");
  EXPECT_FLOAT_EQ(button("block0")->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(button("conn1")->getScale(), 0.75f);
  EXPECT_GT(button("conn0")->numberOfRunningActions(), 0u);
  click("edit_pattern");
  EXPECT_EQ(layer->getEditorPage(), 3);
  EXPECT_FLOAT_EQ(button("conn1")->getScale(), 0.0f);
}

// Tool 6 on an unlimited stone gives 0, and the editor shows the limit label even at 0. Tool 4 at
// 0 gives unlimited. Tool 1 leaves only vertical movement. The missing tool 9 keeps tool 1. conn13
// updates the record and the stone's sprite alike.
TEST_F(LevelEditor, MovementAndConnectionTools) {
  edit("type(8)=0 . . . . . . .\n");
  click("edit_moves");
  click("block6");
  down(0.5f, 0.5f);
  up();
  EXPECT_EQ(layer->getLevel().cells[0][0].moveLimit, 0);
  EXPECT_NE(layer->stoneAt(0, 0)->getChildByTag(LevelTwisted::Stone::kLimitTag), nullptr) << "0 shows in the editor";
  EXPECT_TRUE(layer->stoneAt(0, 0)->canMoveHorizontally());
  click("block4");
  down(0.5f, 0.5f);
  up();
  EXPECT_EQ(layer->getLevel().cells[0][0].moveLimit, kUnlimitedMoves);
  click("block1");
  down(0.5f, 0.5f);
  up();
  EXPECT_FALSE(layer->getLevel().cells[0][0].canMoveH);
  EXPECT_TRUE(layer->getLevel().cells[0][0].canMoveV);
  click("block9");
  EXPECT_EQ(layer->getBlockSelection(), 1) << "no such tool";
  click("edit_conn");
  click("conn13");
  down(0.5f, 0.5f);
  up();
  EXPECT_EQ(layer->getLevel().cells[0][0].connections, 13);
  EXPECT_EQ(layer->stoneAt(0, 0)->getConnections(), 13);
}

// Editing a file with no wall rows starts with every square marked by default. The first painted
// mark clears those, which leaves exactly the 2 dragged squares marked. A second drag that starts
// on a marked square erases both, turns useWalls off and removes the marker node.
TEST_F(LevelEditor, TheFirstWallMarkClearsTheDefaultsAndTheLastTurnsWallsOff) {
  edit("type(8)=0 . . . . . . .\n");
  click("edit_pattern");
  down(1.5f, 1.5f);
  move(2.5f, 1.5f);
  up();
  EXPECT_TRUE(layer->getLevel().useWalls);
  int marks = 0;
  for (const auto& column : layer->getLevel().cells)
    for (const LevelCell& cell : column) marks += cell.wall;
  EXPECT_EQ(marks, 2);
  EXPECT_NE(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
  down(1.5f, 1.5f);
  move(2.5f, 1.5f);
  up();
  EXPECT_FALSE(layer->getLevel().useWalls);
  EXPECT_EQ(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
}

// ch_1_b1 steps black[0] from 15 to 0, and ch_1_b0 takes it back to 15. ch_9_b0 names no entry and
// changes nothing. Typing "abc" into moves stores 0 through the option number reading, and
// save_options closes the popup.
TEST_F(LevelEditor, OptionsPopupEditsTheNumbersAndTheColourTable) {
  edit("type(8)=A . . . . . . .\nblack(0)=15\n");
  click("edit_options");
  MenuLayer* options = layer->getOpenPopup();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->getSection(), "popup_edit_options");
  EXPECT_EQ(nodeText(options->findNodeById("time")), "999");
  EXPECT_EQ(nodeText(options->findNodeById("connect")), "3");
  click("ch_1_b1", options);
  EXPECT_EQ(layer->getLevel().black[0], 0);
  click("ch_1_b0", options);
  EXPECT_EQ(layer->getLevel().black[0], 15);
  click("ch_9_b0", options);
  EXPECT_EQ(layer->getLevel().black[0], 15);

  dynamic_cast<cocos2d::CCLabelProtocol*>(options->findNodeById("moves"))->setString("abc");
  dynamic_cast<cocos2d::CCLabelProtocol*>(options->findNodeById("time"))->setString("60");
  click("save_options", options);
  EXPECT_EQ(layer->getLevel().maxMoves, 0);
  EXPECT_EQ(layer->getLevel().maxTime, 60);
  EXPECT_EQ(layer->getOpenPopup(), nullptr);

  click("save_level");
  const std::string text = readFile(dataPath("level3")).value_or("");
  EXPECT_NE(text.find("max_time=60\nmax_moves=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("black(0)=15\n"), std::string::npos) << text;
}

// Typed values are clamped to the same ranges the level reader applies. So the level under edit,
// which a test play copies, equals the level read back from the saved file.
TEST_F(LevelEditor, OptionsAreKeptWithinWhatALevelReadsBackAs) {
  edit("type(8)=0 . . . . . . .\n");
  click("edit_options");
  MenuLayer* options = layer->getOpenPopup();
  ASSERT_TRUE(options);
  const std::pair<const char*, const char*> typed[] = {
      {"time", "2147483647"}, {"moves", "-2147483648"}, {"glue", "-7"}, {"connect", "100"}, {"visible", "-1"}};
  for (const auto& [id, text] : typed)
    dynamic_cast<cocos2d::CCLabelProtocol*>(options->findNodeById(id))->setString(text);
  click("save_options", options);
  const LevelData& edited = layer->getLevel();
  EXPECT_EQ(edited.maxTime, 999);
  EXPECT_EQ(edited.maxMoves, 0);
  EXPECT_EQ(edited.glue, 1);
  EXPECT_EQ(edited.connect, 72);
  EXPECT_EQ(edited.numVisible, 0);
  click("save_level");
  EXPECT_EQ(loadLevelFile("level3"), edited) << "a test play and the saved file agree";
}

TEST_F(LevelEditor, SavedLevelsPlayAsEdited) {
  edit("type(8)=0 . . . . . . .\n");
  click("tile1");
  down(6.5f, 0.5f);
  up();
  click("save_level");
  EXPECT_EQ(loadLevelFile("level3").cells[6][0].kind, 1);
}

// game_test closes the file popup, and the next frame runs a separate copy marked as a test copy
// with an equal level. Dragging the column 3 stone to 2.3 sets it beside the two others, making
// the default connect of 3 and a win, while the editor's record keeps its stone at column 3.
// next_level from the copy brings back the editor's own scene.
TEST_F(LevelEditor, TestPlayRunsOnACopyOverTheEditorAndReturns) {
  edit("max_time=5\ntype(8)=0 0 . 0 . . . .\n");
  LevelTwisted* editor = layer;
  cocos2d::CCScene* editorScene = director->getRunningScene();
  click("editor_file");
  MenuLayer* file = layer->getOpenPopup();
  ASSERT_NE(file, nullptr);
  click("game_test", file);
  EXPECT_EQ(editor->getOpenPopup(), nullptr);
  frame();
  LevelTwisted* copy = runningChild<LevelTwisted>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, editor);
  EXPECT_TRUE(copy->isTestCopy());
  EXPECT_EQ(copy->getLevel(), editor->getLevel());

  // The editor's menu layer still exists below; the copy's clock runs anyway.
  frame();
  ASSERT_NE(copy->getOpenPopup(), nullptr);
  EXPECT_EQ(copy->getOpenPopup()->getSection(), "popup_level_info");
  copy->getOpenPopup()->removeFromParentAndCleanup(true);
  const float left = copy->getTimeLeft();
  frames(10);
  EXPECT_LT(copy->getTimeLeft(), left);

  layer = copy;
  drag(3, 0, 2.3f, 0.5f);
  EXPECT_TRUE(copy->isWon());
  EXPECT_EQ(editor->getLevel().cells[3][0].kind, 0) << "the editor's record is untouched";
  MenuLayer* won = copy->getOpenPopup();
  ASSERT_NE(won, nullptr);
  copy->onClick(won, nullptr, "next_level");
  frame();
  EXPECT_EQ(director->getRunningScene(), editorScene);
}

// game_retry replaces the running copy with a new test copy. game_over from a copy returns to the
// editor layer itself, not to the chooser.
TEST_F(LevelEditor, RetryInATestPlayStartsAFreshCopy) {
  edit("type(8)=0 . . . . . . 1\n");
  click("game_test");
  frame();
  LevelTwisted* first = runningChild<LevelTwisted>();
  ASSERT_NE(first, nullptr);
  first->onClick(nullptr, nullptr, "game_retry");
  frame();
  LevelTwisted* second = runningChild<LevelTwisted>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isTestCopy());
  second->onClick(nullptr, nullptr, "game_over");
  frame();
  EXPECT_EQ(runningChild<LevelTwisted>(), layer);
}

// The file popup must sit above the highest board z-order, or the wall markers drawn over the
// board would cover it.
TEST_F(LevelEditor, TheFilePopupStandsAboveWallMarkers) {
  edit("type(8)=0 . . . . . . .\nwall(0)=# # # # # # # #\n");
  ASSERT_NE(layer->getChildByTag(LevelTwisted::kWallMarkerTag), nullptr);
  click("editor_file");
  MenuLayer* popup = layer->getOpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_GT(popup->getZOrder(), boardTopZ());
}

// reloadAll rebuilds the hud. The level label shows "3" from "level3", the moves page comes back
// with only tool 5 pulsing, and after switching to the tile page with tile 12, a reload restores
// that page and that pulse.
TEST_F(LevelEditor, AReloadShowsThePagesButtonsAndTheTitleAgain) {
  edit("type(8)=0 . . . . . . .\n");
  click("edit_moves");
  click("block5");
  reloadAll();
  frame();
  EXPECT_EQ(nodeText(button("level")), "3");
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(button(("tile" + std::to_string(i)).c_str())->getScale(), 0.0f) << i;
    EXPECT_FLOAT_EQ(button(("conn" + std::to_string(i)).c_str())->getScale(), 0.0f) << i;
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(button(("block" + std::to_string(i)).c_str())->getScale(), 1.0f) << i;
    EXPECT_EQ(button(("block" + std::to_string(i)).c_str())->numberOfRunningActions() > 0, i == 5) << i;
  }
  click("edit_tile");
  click("tile12");
  reloadAll();
  frame();
  EXPECT_FLOAT_EQ(button("block0")->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(button("tile0")->getScale(), 0.75f);
  EXPECT_GT(button("tile12")->numberOfRunningActions(), 0u);
}

TEST_F(LevelEditor, GameOverReturnsToTheChooser) {
  edit("");
  click("game_over");
  frame();
  EXPECT_NE(dynamic_cast<ChooseLevelScene*>(director->getRunningScene()), nullptr);
}

// Saving answers with a popup, so the player knows whether the level reached the data folder.
TEST_F(LevelEditor, SaveLevelAnswersWhetherTheFileWasWritten) {
  // dataPath("") ends in a separator, so dropping the last character gives the folder's own path.
  // A plain file put there makes every save fail. The loop restores the folder at the end so later
  // tests can write.
  const std::string folder = dataPath("");
  const std::string folderFile = folder.substr(0, folder.size() - 1);
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "a plain file stands where the data folder goes" : "free to write");
    if (blocked) {
      std::filesystem::remove_all(folderFile);
      writeFile(folderFile, "not a folder");
    }
    edit("");
    click("tile1");
    down(2.5f, 0.5f);
    up();
    click("editor_file");
    MenuLayer* file = layer->getOpenPopup();
    ASSERT_NE(file, nullptr);
    // The popup is retained so its parent can still be read after the save removes it, and
    // released once that check is done.
    file->retain();  // kept alive past its removal, to see that it was removed
    click("save_level", file);
    frame();
    const bool fileGone = file->getParent() == nullptr;
    file->release();
    MenuLayer* answer = layer->getOpenPopup();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getSection(), blocked ? "popup_level_not_saved" : "popup_level_saved");
    EXPECT_TRUE(fileGone) << "the file popup gives way to the answer";
    if (!blocked) {
      EXPECT_EQ(loadLevelFile("level3").cells[2][0].kind, 1);
    }
  }
  std::filesystem::remove(folderFile);
  std::filesystem::create_directory(folderFile);
}

// The number fields take digits only: what the field shows is what is stored.
TEST_F(LevelEditor, NumberFieldsOfTheOptionsTakeDigitsOnly) {
  struct Case {
    std::vector<std::string> typed;
    const char* shown;
    int stored;
  };
  // An insertion holding any character other than an ASCII digit is dropped whole, so "2a" adds
  // nothing. The multibyte digit and '-' are refused in the same way, and a newline adds nothing.
  const Case cases[] = {{{"7", "x", "y"}, "7", 7},
                        {{"1", "2"}, "12", 12},
                        {{"-", "5"}, "5", 5},
                        {{"4", "2a"}, "4", 4},
                        {{"\xd9\xa3", "3"}, "3", 3},  // an Arabic-Indic three is no digit here
                        {{"9", "\n"}, "9", 9}};
  for (const Case& c : cases) {
    edit("");
    click("edit_options");
    MenuLayer* options = layer->getOpenPopup();
    ASSERT_NE(options, nullptr);
    auto* moves = dynamic_cast<cocos2d::CCTextFieldTTF*>(options->findNodeById("moves"));
    ASSERT_NE(moves, nullptr);
    moves->setString("");
    for (const std::string& text : c.typed) moves->insertText(text.c_str(), static_cast<int>(text.size()));
    EXPECT_STREQ(moves->getString(), c.shown) << c.typed.front();
    click("save_options", options);
    EXPECT_EQ(layer->getLevel().maxMoves, c.stored) << c.typed.front();
  }
}

TEST_F(LevelEditor, TheWallsPageSaysHowWallsArePlaced) {
  edit("");
  cocos2d::CCNode* help = button("walls_help");
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->isVisible()) << "the tile page has its own buttons";
  click("edit_pattern");
  EXPECT_TRUE(help->isVisible());
  click("edit_conn");
  EXPECT_FALSE(help->isVisible());
}

// The test play's hud is the menu_game MenuLayer inside the scaled scene's content. Its level
// label shows the localization test_play text instead of a level number.
TEST_F(LevelEditor, TestPlayNamesItselfInTheLevelLabel) {
  edit("type(8)=0 . . . . . . 1\n");
  click("game_test");
  frame();
  auto* scene = dynamic_cast<ScaledScene*>(director->getRunningScene());
  ASSERT_NE(scene, nullptr);
  MenuLayer* testHud = nullptr;
  cocos2d::CCObject* child = nullptr;
  CCARRAY_FOREACH(scene->getContent()->getChildren(), child) {
    if (auto* menu = dynamic_cast<MenuLayer*>(child); menu && menu->getSection() == "menu_game") testHud = menu;
  }
  ASSERT_NE(testHud, nullptr);
  EXPECT_EQ(nodeText(testHud->findNodeById("level")), std::string(getIniValue("localization", "test_play", 0, "")));
  EXPECT_NE(nodeText(testHud->findNodeById("level")), std::string("///"));
}

// Leaving the editor with changes not yet saved asks first; the answer decides what reaches the file and where
// the player goes. Without changes every way out leaves at once.
class LeavingTheEditor : public LevelEditor {
 protected:
  // Four ways out of the editor, each with where it leads once nothing stops it. Three end at the
  // chooser, while closing the window ends the director.
  enum class Way { Back, Escape, FileClose, WindowClose };
  struct WayOut {
    Way way;
    const char* name;
    const char* destination;  // where leaving takes the player
  };
  static constexpr WayOut kWaysOut[] = {{Way::Back, "Back button", "chooser"},
                                        {Way::Escape, "Esc", "chooser"},
                                        {Way::FileClose, "file popup: close editor", "chooser"},
                                        {Way::WindowClose, "window closed", "ended"}};
  static constexpr char kLevelText[] = "type(8)=0 . . . . . . .\n";

  LevelTwisted* editLevel() {
    edit(kLevelText);
    original = readFile(dataPath("level3")).value_or("<none>");
    return layer;
  }
  // Paints tile 1 at column 2 of the bottom row, so a saved file shows "type(8)= 0 . 1 . . . . .".
  void placeStone() {
    click("tile1");
    down(2.5f, 0.5f);
    up();
  }
  // Goes through onItemClicked on the item bound to function, the way a real button press does.
  // The ASSERT only returns from this helper, so a null menu is reported but the caller carries
  // on.
  void press(MenuLayer* menu, const char* function) {
    cocos2d::CCNode* item = menu ? menu->findNodeByFunction(function) : nullptr;
    ASSERT_NE(item, nullptr) << function;
    menu->onItemClicked(item);
  }
  void leave(Way way) {
    switch (way) {
      case Way::Back: press(hud, "game_over"); break;
      case Way::Escape: director->getKeypadDispatcher()->dispatchKeypadMSG(1); break;
      case Way::FileClose:
        click("editor_file");
        press(layer->getOpenPopup(), "game_over");
        break;
      case Way::WindowClose: requestWindowClose(); break;
    }
  }
  // Returns the open popup only when it is the leave question, so other popups read as no
  // question.
  MenuLayer* question() {
    MenuLayer* popup = layer->getOpenPopup();
    return popup && popup->getSection() == "popup_editor_leave" ? popup : nullptr;
  }
  // After a frame: "editor", "chooser" or "ended".
  std::string whereAfterFrame() {
    // Whatever the way out asked for takes effect on the next frame, which is why the scene is
    // checked only after it. Any other running LevelTwisted reports "elsewhere".
    frame();
    if (director->hasEnded()) return "ended";
    if (dynamic_cast<ChooseLevelScene*>(director->getRunningScene())) return "chooser";
    return runningChild<LevelTwisted>() == layer ? "editor" : "elsewhere";
  }
  std::string levelFile() { return readFile(dataPath("level3")).value_or("<none>"); }

  std::string original;
};

// Each way out is tried with each answer. Before the answer, the player stays in the editor with
// the same question open and the file untouched. Save writes the file and leaves, and don't-save
// leaves without writing. Stay, or Esc on the question, closes it and keeps the unsaved change in
// the editor.
TEST_F(LeavingTheEditor, EveryWayOutAsksAboutUnsavedChangesAndFollowsTheAnswer) {
  struct Answer {
    const char* name;
    const char* function;  // the question's button; null: the back key
    bool leaves;
    bool writes;
  };
  const Answer answers[] = {{"save", "save_and_leave", true, true},
                            {"don't save", "leave_unsaved", true, false},
                            {"stay", "close_menu", false, false},
                            {"Esc on the question", nullptr, false, false}};
  for (const WayOut& out : kWaysOut) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(out.name) + ", " + answer.name);
      editLevel();
      placeStone();
      leave(out.way);
      MenuLayer* asked = question();
      ASSERT_NE(asked, nullptr) << "no question";
      EXPECT_EQ(whereAfterFrame(), "editor") << "left before the answer";
      ASSERT_EQ(question(), asked);
      EXPECT_EQ(levelFile(), original) << "written before the answer";

      if (answer.function)
        press(asked, answer.function);
      else
        director->getKeypadDispatcher()->dispatchKeypadMSG(1);
      EXPECT_EQ(whereAfterFrame(), answer.leaves ? out.destination : "editor");
      if (answer.writes) {
        const std::string file = levelFile();
        EXPECT_NE(file.find("type(8)= 0 . 1 . . . . .\n"), std::string::npos) << file;
      } else {
        EXPECT_EQ(levelFile(), original) << "the file is written only by saving";
      }
      if (!answer.leaves) {
        EXPECT_EQ(layer->getOpenPopup(), nullptr) << "the question stays open";
        EXPECT_EQ(layer->getLevel().cells[2][0].kind, 1) << "the editor keeps the change";
      }
    }
  }
}

// Only work that would change the saved file triggers the question. Choosing pages and tools,
// painting a square back, confirming unchanged options or saving first all leave at once. Leaving
// itself never writes the file.
TEST_F(LeavingTheEditor, OnlyChangesToWhatSavingWritesAreAsked) {
  struct Case {
    const char* name;
    std::function<void()> work;
    bool asks;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"pages and tools chosen",
       [this] {
         click("edit_moves");
         click("block5");
         click("edit_conn");
         click("conn3");
         click("edit_tile");
         click("tile4");
       },
       false},
      {"a stone painted and painted away again",
       [this] {
         placeStone();
         click("tile8");
         down(2.5f, 0.5f);
         up();
       },
       false},
      {"options confirmed as they were",
       [this] {
         click("edit_options");
         click("save_options", layer->getOpenPopup());
       },
       false},
      {"options opened and cancelled",
       [this] {
         click("edit_options");
         press(layer->getOpenPopup(), "close_menu");
       },
       false},
      {"a stone placed and saved from the file popup",
       [this] {
         placeStone();
         click("editor_file");
         click("save_level", layer->getOpenPopup());
         frame();
         // Removes the save's answer popup so the way out starts with no popup open.
         layer->getOpenPopup()->removeFromParentAndCleanup(true);
       },
       false},
      {"a stone placed", [this] { placeStone(); }, true},
      {"a stone moved",
       [this] {
         down(0.5f, 0.5f);
         move(1.5f, 0.5f);
         up();
       },
       true},
      {"a move limit",
       [this] {
         click("edit_moves");
         click("block6");
         down(0.5f, 0.5f);
         up();
       },
       true},
      {"a wall mark",
       [this] {
         click("edit_pattern");
         down(4.5f, 4.5f);
         up();
       },
       true},
      {"the time limit",
       [this] {
         click("edit_options");
         MenuLayer* options = layer->getOpenPopup();
         dynamic_cast<cocos2d::CCLabelProtocol*>(options->findNodeById("time"))->setString("60");
         click("save_options", options);
       },
       true},
  };
  for (const WayOut& out : kWaysOut) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(out.name) + ", " + c.name);
      editLevel();
      c.work();
      const std::string before = levelFile();
      leave(out.way);
      EXPECT_EQ(question() != nullptr, c.asks);
      EXPECT_EQ(whereAfterFrame(), c.asks ? "editor" : out.destination);
      EXPECT_EQ(levelFile(), before) << "leaving wrote the file";
    }
  }
}

// With the data folder blocked, save-and-leave stays in the editor and shows
// popup_level_not_saved. Once the folder is back, the same way out and answer save the file and
// leave.
TEST_F(LeavingTheEditor, SaveThatCannotWriteStaysInTheEditorAndSaysSo) {
  const std::string folder = dataPath("");
  const std::string folderFile = folder.substr(0, folder.size() - 1);
  for (const WayOut& out : kWaysOut) {
    SCOPED_TRACE(out.name);
    editLevel();
    placeStone();
    std::filesystem::remove_all(folderFile);
    writeFile(folderFile, "not a folder");
    leave(out.way);
    press(question(), "save_and_leave");
    EXPECT_EQ(whereAfterFrame(), "editor");
    ASSERT_NE(layer->getOpenPopup(), nullptr);
    EXPECT_EQ(layer->getOpenPopup()->getSection(), "popup_level_not_saved");
    std::filesystem::remove(folderFile);
    std::filesystem::create_directory(folderFile);
    // Asked again, the save goes through.
    press(layer->getOpenPopup(), "close_menu");
    leave(out.way);
    press(question(), "save_and_leave");
    EXPECT_EQ(whereAfterFrame(), out.destination);
    EXPECT_NE(levelFile().find("type(8)= 0 . 1 . . . . .\n"), std::string::npos);
  }
}

// The question stands alone on top and is asked once; the last way out taken decides where leaving goes.
TEST_F(LeavingTheEditor, ClosingTheWindowOverAnotherPopupOrTheQuestionAsksOnce) {
  // Closing the window over the options popup replaces it, leaving exactly one MenuLayer child:
  // the question. Later, a window close while the question is already open keeps that same
  // question, and its answer then ends the director because the window close was the last way out
  // taken.
  editLevel();
  placeStone();
  click("edit_options");
  ASSERT_NE(layer->getOpenPopup(), nullptr);
  requestWindowClose();
  frame();
  int popups = 0;
  cocos2d::CCObject* child = nullptr;
  CCARRAY_FOREACH(layer->getChildren(), child) { popups += dynamic_cast<MenuLayer*>(child) != nullptr; }
  EXPECT_EQ(popups, 1);
  ASSERT_NE(question(), nullptr);
  press(question(), "close_menu");

  leave(Way::Back);
  MenuLayer* asked = question();
  ASSERT_NE(asked, nullptr);
  requestWindowClose();
  EXPECT_EQ(question(), asked);
  press(asked, "leave_unsaved");
  EXPECT_EQ(whereAfterFrame(), "ended");
  EXPECT_EQ(levelFile(), original);
}

// A window close during a test play, or in the frame game_test was clicked, returns to the
// editor's scene and asks there. A second close before the next frame does not end the program.
TEST_F(LeavingTheEditor, ClosingTheWindowDuringATestPlayAsksInTheEditor) {
  // The test play running, or only just asked for: its scene comes in at the next frame.
  for (const bool testPlayShown : {true, false}) {
    SCOPED_TRACE(testPlayShown ? "test play running" : "closed in the frame of the click");
    editLevel();
    cocos2d::CCScene* editorScene = director->getRunningScene();
    placeStone();
    click("game_test");
    if (testPlayShown) {
      frame();
      ASSERT_NE(runningChild<LevelTwisted>(), layer);
    }
    requestWindowClose();
    requestWindowClose();  // a second close before the next frame
    frame();
    EXPECT_FALSE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), editorScene) << "the question is on screen";
    ASSERT_NE(question(), nullptr);
    frame();
    EXPECT_EQ(director->getRunningScene(), editorScene) << "and stays there";
    press(question(), "save_and_leave");
    EXPECT_EQ(whereAfterFrame(), "ended");
    EXPECT_NE(levelFile().find("type(8)= 0 . 1 . . . . .\n"), std::string::npos);
  }

  // Without changes the test play closes at once, like a level.
  editLevel();
  click("game_test");
  frame();
  requestWindowClose();
  frame();
  EXPECT_TRUE(director->hasEnded());
  play("type(8)=0 . . . . . . 1\n");
  requestWindowClose();
  frame();
  EXPECT_TRUE(director->hasEnded());
}

// open builds and runs a fresh chooser each time. label reads its level field, and click sends a
// function through the chooser's own onClick.
class LevelChooser : public PuzzleStage {
 protected:
  ChooseLevelScene* open() {
    chooser = ChooseLevelScene::create();
    run(chooser);
    return chooser;
  }
  std::string label() { return nodeText(chooser->getMenuLayer()->findNodeById("level")); }
  void click(const char* function) { chooser->onClick(chooser->getMenuLayer(), nullptr, function); }

  ChooseLevelScene* chooser = nullptr;
};

// The label shows the number stored in the data file "level". A missing file or content that is
// not a number, such as "../4", shows "<?>".
TEST_F(LevelChooser, ShowsTheStoredNumberOrAQuestionMark) {
  open();
  EXPECT_EQ(label(), "<?>");
  writeFile(dataPath("level"), "42");
  open();
  EXPECT_EQ(label(), "42");
  writeFile(dataPath("level"), "../4");
  open();
  EXPECT_EQ(label(), "<?>");
}

// A fourth digit is ignored, so 4,0,7,1 shows "407". With nothing typed, go starts nothing, even
// though the stored number is 5, and the stored file stays as it was.
TEST_F(LevelChooser, TypesUpToThreeDigitsAndClears) {
  open();
  for (const char* key : {"num_4", "num_0", "num_7", "num_1"}) click(key);
  EXPECT_EQ(label(), "407");
  click("clear");
  EXPECT_EQ(label(), "<?>");
  writeFile(dataPath("level"), "5");
  click("go");
  frame();
  EXPECT_EQ(director->getRunningScene(), chooser) << "nothing to start";
  EXPECT_EQ(readFile(dataPath("level")), std::optional<std::string>("5"));
}

// go stores the typed digits as they are, leading zero included, and starts the level by that same
// name.
TEST_F(LevelChooser, GoStoresTheNumberAndStartsThatLevel) {
  writeFile(dataPath("level07"), "[level07]\ntype(8)=0 . . . . . . .\n");
  open();
  click("num_0");
  click("num_7");
  click("go");
  frame();
  EXPECT_EQ(readFile(dataPath("level")), std::optional<std::string>("07"));
  auto* game = dynamic_cast<GameScene*>(director->getRunningScene());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getName(), "level07") << "leading zeros stay in the name";
}

// For a number with neither a store section nor a file, the chooser stays put, shows the
// missing_level text and still stores "123". The next digit typed starts a new number. Once a
// level123 file exists, the same number starts a game.
TEST_F(LevelChooser, ALevelWithoutSectionOrFileIsNotStarted) {
  open();
  for (const char* key : {"num_1", "num_2", "num_3"}) click(key);
  click("go");
  frame();
  ASSERT_EQ(director->getRunningScene(), chooser);
  EXPECT_EQ(label(), getIniValue("misc", "missing_level", 0, "<?>"));
  EXPECT_NE(label(), "123");
  EXPECT_EQ(readFile(dataPath("level")), std::optional<std::string>("123")) << "the number is still kept";
  click("num_5");
  EXPECT_EQ(label(), "5") << "typing starts a new number";

  // A level file of that number in the data folder makes it a level.
  writeFile(dataPath("level123"), "[level123]\ntype(8)=0 . . . . . . .\n");
  click("clear");
  for (const char* key : {"num_1", "num_2", "num_3"}) click(key);
  click("go");
  frame();
  auto* game = dynamic_cast<GameScene*>(director->getRunningScene());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getName(), "level123");
}

// next_level goes to the following number only when that level exists. From level12 and level21
// there is no next level, so it falls back to the chooser.
TEST_F(LevelChooser, NextLevelAfterTheLastLevelLeadsBackToTheChooser) {
  struct Case {
    const char* level;
    const char* next;  // the game started, or empty for the chooser
  };
  // Two edited levels after the shipped ones.
  writeFile(dataPath("level20"), "[level20]\ntype(8)=0 . . . . . . .\n");
  writeFile(dataPath("level21"), "[level21]\ntype(8)=1 . . . . . . .\n");
  for (const Case& c : {Case{"level11", "level12"}, Case{"level12", ""}, Case{"level20", "level21"},
                        Case{"level21", ""}}) {
    SCOPED_TRACE(c.level);
    ASSERT_NE(start(c.level, "", false), nullptr);
    layer->onClick(hud, nullptr, "next_level");
    frame();
    auto* game = dynamic_cast<GameScene*>(director->getRunningScene());
    if (*c.next) {
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->getName(), c.next);
    } else {
      EXPECT_EQ(game, nullptr);
      EXPECT_NE(dynamic_cast<ChooseLevelScene*>(director->getRunningScene()), nullptr);
    }
  }
}

// The typed digits survive reloadAll, and the label shows "42" again.
TEST_F(LevelChooser, AReloadShowsTheTypedNumberAgain) {
  open();
  click("num_4");
  click("num_2");
  reloadAll();
  frame();
  EXPECT_EQ(label(), "42");
}

// edit_level opens the editor on the typed number. Since no data file exists, it reads the shipped
// level2, whose bottom row has a stone of kind 0 at column 1.
TEST_F(LevelChooser, EditLevelOpensTheEditorOnThatLevel) {
  open();
  click("num_2");
  click("edit_level");
  frame();
  ASSERT_NE(dynamic_cast<ScaledScene*>(director->getRunningScene()), nullptr);
  LevelTwisted* editor = runningChild<LevelTwisted>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isEditing());
  EXPECT_EQ(editor->getLevelName(), "level2");
  EXPECT_EQ(editor->getLevel().cells[1][0].kind, 0) << "the shipped level2";
}

}  // namespace
