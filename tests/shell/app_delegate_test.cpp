// The application delegate's menu functions, its frame hook and the highscore scenes on a headless stage with a
// small game.ini and a private data folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/SimpleAudioEngine.h"
#include "app/data_folder.h"
#include "app/menu_function.h"
#include "app/variant_toggle.h"
#include "app/window_close_guard.h"
#include "framework/input/CCIMEDispatcher.h"
#include "framework/platform/CCEGLViewKeyMap.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/text/CCTextFieldTTF.h"
#include "game/ChooseLevelScene.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_labels.h"
#include "menu/highscore_scene.h"
#include "menu/highscore_table.h"
#include "shell/AppDelegate.h"
#include "tests/audio/wav_builder.h"
#include "tests/menu/menu_stage.h"

using namespace cocos2d;

namespace {

// menu_highscore_zen fills all three columns of row 0 but only the name of row 1, so a one-entry
// table shows which rows come from the table and which keep their text. The popup and Done items
// are marked is_back, so the back key triggers them.
const char* const kGameIni =
    "[localization]\n"
    "variant_alternative=V: Alternative\nvariant_alternative.de=V: Alternativ\n"
    "variant_original=V: Original\nvariant_original.de=V: Original (de)\n"
    "[menu_options]\n"
    "font=Arial\nfontsize=20\n"
    "pos(+)=320,600\ntext()=Variant\nimage()=b.png\nfunction()=toggle_variant\n"
    "[menu_highscore_zen]\n"
    "font=Arial\nfontsize=20\n"
    "pos(+)=100,700\nid()=name0\ntext()=-\n"
    "pos(+)=300,700\nid()=level0\ntext()=-\n"
    "pos(+)=500,700\nid()=score0\ntext()=-\n"
    "pos(+)=100,650\nid()=name1\ntext()=nobody\n"
    "[menu_highscore_test]\n"
    "font=Arial\nfontsize=20\n"
    "pos(+)=100,700\nid()=name0\ntext()=-\n"
    "[menu_highscore_entry]\n"
    "font=Arial\nfontsize=20\n"
    "pos(+)=320,585\nid()=score\ntext()=0\n"
    "pos(+)=320,420\nid()=input\ntype()=input\ntext()=Enter your name\n"
    "pos(+)=320,200\ntext()=Done\nimage()=b.png\nfunction()=menu,menu_main\nis_back()=1\n"
    "[popup_highscore_not_saved]\n"
    "popup=1\nfont=Arial\nfontsize=20\n"
    "pos(+)=320,450\ntext()=Not saved\n"
    "pos(+)=320,380\ntext()=OK\nimage()=b.png\nfunction()=close_menu\nis_back()=1\n"
    "[menu_main]\n"
    "font=Arial\nfontsize=20\n"
    "pos(+)=320,100\ntext()=Main\n";

// Each test sees only the seven functions the delegate registers in a menu-function registry it
// has emptied, with the variant flag set to true.
class Delegate : public menu_test::MenuStage {
 protected:
  void SetUp() override {
    MenuStage::SetUp();
    // The global registry is saved before it is cleared so TearDown can put back whatever was
    // registered before the test.
    savedFunctions_ = g_menuFunctions;
    g_menuFunctions.clear();
    g_variantToggle = true;
    gameIni(kGameIni);
    registerDelegateMenuFunctions(&delegate_);
  }
  void TearDown() override {
    MenuStage::TearDown();
    g_menuFunctions = savedFunctions_;
    g_variantToggle = true;
  }

  // Runs a scene as the game does, with a frame so it is on the stage.
  template <typename Scene>
  Scene* runScene(Scene* scene) {
    // A null scene skips the replace and just runs frames. The dynamic_cast yields null when the
    // running scene is of another type, which the callers treat as a failed check.
    if (scene) director->replaceScene(scene);
    frames(2);
    return dynamic_cast<Scene*>(director->getRunningScene());
  }
  // The text of a node that a menu layer of the running scene finds by id.
  std::string textOf(const char* id) {
    // The "<no menu>" marker makes a missing menu layer show up in the failure message instead of
    // dereferencing null.
    MenuLayer* layer = findLayer(director->getRunningScene());
    return layer ? nodeText(layer->findNodeById(id)) : "<no menu>";
  }
  // The first menu layer under node; with a section, the first one built from it.
  static MenuLayer* findLayer(CCNode* node, const char* section = nullptr) {
    // A depth-first search that checks a node before its children. With a section, menu layers of
    // other sections are passed over; this is how the popup layer is found inside the main menu
    // scene.
    if (!node) return nullptr;
    auto* layer = dynamic_cast<MenuLayer*>(node);
    if (layer && (!section || layer->getSection() == section)) return layer;
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
      if (MenuLayer* found = findLayer(static_cast<CCNode*>(children->objectAtIndex(i)), section)) return found;
    return nullptr;
  }

  // Runs the options menu; its "toggle_variant" item, and its menu layer in layer.
  CCNode* openVariantItem(MenuLayer*& layer) {
    // layer stays null when the options scene has no menu layer, and the item is then null too.
    layer = findLayer(runScene(MenuScene::create("menu_options")));
    return layer ? layer->findNodeByFunction("toggle_variant") : nullptr;
  }

  AppDelegate delegate_;
  std::map<std::string, IMenuFunction*> savedFunctions_;
};

TEST_F(Delegate, RegistersItsSevenFunctions) {
  // The two ",*" names cover the "game,<name>" and "highscore,<name>" calls used below.
  const char* names[] = {"game,*",      "test_highscore_entry", "test_highscore", "run_test",
                         "highscore,*", "choose_level",         "toggle_variant"};
  EXPECT_EQ(g_menuFunctions.size(), 7u);
  for (const char* name : names) EXPECT_EQ(findMenuFunction(name), &delegate_) << name;
}

TEST_F(Delegate, ToggleVariantFlipsTheFlagAndRelabelsItsItem) {
  MenuLayer* layer = nullptr;
  CCNode* item = openVariantItem(layer);
  ASSERT_TRUE(item);
  // The first call turns the flag to false and relabels the item with variant_original; the second
  // turns it back to true and restores variant_alternative.
  EXPECT_TRUE(delegate_.executeFromMenu(layer, "toggle_variant"));
  EXPECT_FALSE(g_variantToggle);
  EXPECT_STREQ(nodeText(item), "V: Original");
  EXPECT_TRUE(delegate_.executeFromMenu(layer, "toggle_variant"));
  EXPECT_TRUE(g_variantToggle);
  EXPECT_STREQ(nodeText(item), "V: Alternative");
  EXPECT_EQ(delegate_.getLabel("exit"), nullptr);
}

TEST_F(Delegate, VariantLabelSpeaksThePlayersLanguage) {
  // With the ".de" suffix, label lookups take the .de keys, both when the menu is built and after
  // a toggle.
  getIniStore().languageSuffix = ".de";
  MenuLayer* layer = nullptr;
  CCNode* item = openVariantItem(layer);
  ASSERT_TRUE(item);
  EXPECT_STREQ(nodeText(item), "V: Alternativ");
  delegate_.executeFromMenu(layer, "toggle_variant");
  EXPECT_STREQ(nodeText(item), "V: Original (de)");
}

TEST_F(Delegate, FunctionsNobodyHandlesGoOnToTheOwner) {
  // Returning false passes the call on. run_test is among the registered names, yet with a null
  // layer it is not handled here, and neither is an unknown or null name.
  EXPECT_FALSE(delegate_.executeFromMenu(nullptr, "run_test"));
  EXPECT_FALSE(delegate_.executeFromMenu(nullptr, "something_else"));
  EXPECT_FALSE(delegate_.executeFromMenu(nullptr, nullptr));
}

TEST_F(Delegate, GameAndLevelChooserFunctionsOpenTheirScenes) {
  CCScene* before = director->getRunningScene();
  // A game whose scene cannot be set up leaves the menu where it is.
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "game,no_such_game"));
  frames(2);
  EXPECT_EQ(director->getRunningScene(), before);
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "choose_level"));
  frames(2);
  EXPECT_TRUE(dynamic_cast<ChooseLevelScene*>(director->getRunningScene()));
}

TEST_F(Delegate, HighscoreFunctionShowsItsTableThroughItsMenu) {
  // The table is written first because the highscore scene reads it from the data folder.
  ASSERT_TRUE(writeHighscoreTable("h-zen", {makeHighscoreEntry("Zed", 4, 1234)}));
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "highscore,zen"));
  frames(120);
  auto* scene = dynamic_cast<HighscoreScene*>(director->getRunningScene());
  ASSERT_TRUE(scene);
  EXPECT_EQ(textOf("name0"), "Zed");
  EXPECT_EQ(textOf("level0"), "4");
  EXPECT_EQ(textOf("score0"), "1234");
  EXPECT_EQ(textOf("name1"), "nobody") << "rows beyond the table keep their game.ini text";
}

TEST_F(Delegate, NamesThatAreNotUtf8ShowAsReplacements) {
  HighscoreEntry bad{};
  std::memset(bad.name, 0xFF, 15);
  bad.score = 7;
  ASSERT_TRUE(writeHighscoreTable("h-zen", {bad}));
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "highscore,zen"));
  frames(120);
  // Each invalid byte would become a three-byte replacement, and the shown name is cut to 15 bytes
  // like a stored one, so 15 invalid bytes show as five replacements.
  EXPECT_EQ(textOf("name0"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(textOf("score0"), "7");
}

TEST_F(Delegate, TestHighscoreOpensTheTestTable) {
  // No h-test file exists, so row 0 keeps its game.ini text "-".
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "test_highscore"));
  frames(2);
  EXPECT_TRUE(dynamic_cast<HighscoreScene*>(director->getRunningScene()));
  EXPECT_EQ(textOf("name0"), "-");
}

TEST_F(Delegate, EntryOffersTheLastNameAndStoresTheEntryWhenLeft) {
  const std::string twenty(20, 'n');
  // A 20-byte name and its NUL are stored as the last player's name; the field offers all 20
  // bytes.
  ASSERT_TRUE(writeDataFile("username", (twenty + '\0').data(), 21));
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "test_highscore_entry"));
  frames(2);
  ASSERT_TRUE(dynamic_cast<HighscoreEntryScene*>(director->getRunningScene()));
  // The test entry carries score 100 and level 1, as the stored row confirms.
  EXPECT_EQ(textOf("score"), "100");
  EXPECT_EQ(textOf("input"), twenty);
  // Nothing is written while the entry scene runs; leaving it is what stores the entry.
  EXPECT_FALSE(readHighscoreTable("h-test").size());

  runScene(MenuScene::create("menu_main"));
  const HighscoreTable table = readHighscoreTable("h-test");
  ASSERT_EQ(table.size(), 1u);
  // The table keeps only the first 15 bytes, while the username file keeps all 20.
  EXPECT_EQ(std::string(table[0].name), std::string(15, 'n'));
  EXPECT_EQ(table[0].level, 1);
  EXPECT_EQ(table[0].score, 100);
  std::string name;
  ASSERT_TRUE(readUsername(name));
  EXPECT_EQ(name, twenty);
}

TEST_F(Delegate, EntryFieldTakesTheKeyboardAndEnterLeavesLikeDone) {
  auto* entry = runScene(HighscoreEntryScene::create("h-test", 100, 1));
  ASSERT_TRUE(entry);
  MenuLayer* layer = findLayer(entry);
  auto* field = dynamic_cast<CCTextFieldTTF*>(layer->findNodeById("input"));
  ASSERT_TRUE(field);
  EXPECT_EQ(layer->getAttachedField(), field) << "typing needs no click first";
  // Typed one character at a time, as the window hands them over; the last one no longer fits.
  for (const char* typed : {"A", "n", "n", "a", " ", "M", "\xc3\xbc", "l", "l", "e", "r", " ", "\xe6\x9d\x8e"})
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(typed, static_cast<int>(std::strlen(typed)));
  // Eleven one-byte characters and a two-byte one make 13 bytes; the final three-byte character
  // would make 16, over the 15-byte limit, so it is dropped.
  EXPECT_STREQ(field->getString(), "Anna M\xc3\xbcller ");

  // Return, delivered as a key touch, does what the Done item does: it leaves for menu_main and
  // stores the entry.
  begin(keyTouch(kVK_RETURN));
  frames(2);
  auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
  ASSERT_TRUE(menu) << "Enter did not do what Done does";
  EXPECT_EQ(menu->getSection(), "menu_main");
  const HighscoreTable table = readHighscoreTable("h-test");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_STREQ(table[0].name, "Anna M\xc3\xbcller ") << "the table keeps what the field showed";
  std::string name;
  ASSERT_TRUE(readUsername(name));
  EXPECT_EQ(name, "Anna M\xc3\xbcller ");
}

TEST_F(Delegate, EntryFieldTakesNoMoreThanATableNameStores) {
  struct Case {
    std::string before, typed, after;
  } cases[] = {
      {"", std::string(15, 'a'), std::string(15, 'a')},
      {std::string(15, 'a'), "b", std::string(15, 'a')},
      {std::string(14, 'a'), "\xc3\xbc", std::string(14, 'a')},
      {std::string(13, 'a'), "\xc3\xbc", std::string(13, 'a') + "\xc3\xbc"},
      {std::string(12, 'a'), "\xe6\x9d\x8e", std::string(12, 'a') + "\xe6\x9d\x8e"},
      {std::string(13, 'a'), "\xe6\x9d\x8e", std::string(13, 'a')},
      {std::string(11, 'a'), "b\xe6\x9d\x8e", std::string(11, 'a') + "b\xe6\x9d\x8e"},
      {std::string(12, 'a'), "b\xe6\x9d\x8e", std::string(12, 'a')},  // a paste that does not fit is dropped whole
  };
  auto* entry = runScene(HighscoreEntryScene::create("h-test", 100, 1));
  ASSERT_TRUE(entry);
  auto* field = dynamic_cast<CCTextFieldTTF*>(findLayer(entry)->findNodeById("input"));
  ASSERT_TRUE(field);
  for (const Case& c : cases) {
    // Each case sets its own starting text, so no case depends on the one before it.
    field->setString(c.before.c_str());
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(c.typed.data(), static_cast<int>(c.typed.size()));
    EXPECT_EQ(field->getString(), c.after) << c.before.size() << " bytes, then " << c.typed;
  }
}

TEST_F(Delegate, ScoreZeroOpensNoEntrySceneAndStoresNothing) {
  // The table is empty, so any other score would enter it.
  EXPECT_EQ(HighscoreEntryScene::create("h-test", 0, 3), nullptr);
  runScene(MenuScene::create("menu_main"));
  std::string bytes;
  // Neither the table file nor the username file is created.
  EXPECT_FALSE(readDataFile("h-test", bytes));
  EXPECT_FALSE(readDataFile("username", bytes));
}

TEST_F(Delegate, FullTableTakesOnlyScoresReachingItsLastEntry) {
  HighscoreTable full;
  // Ten entries from 1000 down to 100 fill the table.
  for (int score = 1000; score >= 100; score -= 100) full.push_back(makeHighscoreEntry("p", 1, score));
  ASSERT_TRUE(writeHighscoreTable("h-test", full));
  // 99 is below the last entry, 100, so no entry scene is created.
  EXPECT_EQ(HighscoreEntryScene::create("h-test", 99, 1), nullptr);
  CCScene* before = director->getRunningScene();
  // The test entry's score of 100 ties the last entry: it enters and pushes the old one out.
  EXPECT_TRUE(delegate_.executeFromMenu(nullptr, "test_highscore_entry"));
  frames(2);
  EXPECT_NE(director->getRunningScene(), before);
  runScene(MenuScene::create("menu_main"));
  const HighscoreTable table = readHighscoreTable("h-test");
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table[9].score, 100);
  // The entry was left without typing, so it is stored in the last place with an empty name, and
  // the old 100 falls out.
  EXPECT_STREQ(table[9].name, "");
}

TEST_F(Delegate, MissingEntryItemsAreSkipped) {
  ASSERT_TRUE(writeUsername("Earlier"));
  // The entry section holds only a font, so there is no score, input or Done item. The scene still
  // opens and stores the entry with an empty name, and the earlier username file is left as it
  // was.
  gameIni("[menu_highscore_entry]\nfont=Arial\n");
  auto* entry = runScene(HighscoreEntryScene::create("h-test", 50, 2));
  ASSERT_TRUE(entry);
  runScene(MenuScene::create("menu_main"));
  const HighscoreTable table = readHighscoreTable("h-test");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_STREQ(table[0].name, "");
  std::string name;
  ASSERT_TRUE(readUsername(name));
  EXPECT_EQ(name, "Earlier");
}

// On a full disk the entry is not stored. The scene that follows says so, the tables of this run list the entry
// all the same, and the next entry that is stored takes it along. Done leads on with and without a transition.
TEST_F(Delegate, AnEntryThatCannotBeStoredSaysSoAndStaysInTheTablesOfThisRun) {
  struct Case {
    const char* table;
    const char* shownBy;  // the menu function that shows the table
    const char* mainMenuKeys;
  } cases[] = {
      {"h-test", "test_highscore", ""},
      {"h-zen", "highscore,zen", "transition=fade,0.5,fff\n"},
  };
  for (const Case& c : cases) {
    std::string ini = kGameIni;
    // "[menu_main]\n" is 12 characters long, so the replace puts the header back followed by the
    // case's keys; only the second case adds a transition.
    ini.replace(ini.find("[menu_main]\n"), 12, std::string("[menu_main]\n") + c.mainMenuKeys);
    gameIni(ini);
    auto* entry = runScene(HighscoreEntryScene::create(c.table, 100, 4));
    ASSERT_TRUE(entry) << c.table;
    auto* field = dynamic_cast<CCTextFieldTTF*>(findLayer(entry)->findNodeById("input"));
    ASSERT_TRUE(field);
    field->setString("Anna");
    {
      // Writes fail with ENOSPC only while this scope is open, which covers the Return press and
      // the frames that leave the scene.
      test_support::ScopedWriteFailure full(ENOSPC);
      begin(keyTouch(kVK_RETURN));
      frames(60);
    }
    std::string bytes;
    // The table file was never created.
    EXPECT_FALSE(readDataFile(c.table, bytes)) << c.table;
    auto* menu = dynamic_cast<MenuScene*>(director->getRunningScene());
    ASSERT_TRUE(menu) << c.table;
    EXPECT_EQ(menu->getSection(), "menu_main");
    MenuLayer* popup = findLayer(menu, "popup_highscore_not_saved");
    ASSERT_TRUE(popup) << c.table << ": the player is not told";
    // The back key triggers the popup's is_back item, OK, which closes the popup.
    key(kTypeBackClicked);
    frame();
    EXPECT_FALSE(findLayer(menu, "popup_highscore_not_saved")) << "OK closes it";

    // The table scene of this run still lists the unsaved entry at the top.
    EXPECT_TRUE(delegate_.executeFromMenu(nullptr, c.shownBy));
    frames(60);
    EXPECT_EQ(textOf("name0"), "Anna") << c.table;

    // The next entry, score 50 at level 2, is written while disk writes succeed, and the file then
    // holds both entries with no popup shown.
    runScene(HighscoreEntryScene::create(c.table, 50, 2));
    runScene(MenuScene::create("menu_main"));
    EXPECT_FALSE(findLayer(director->getRunningScene(), "popup_highscore_not_saved"));
    const HighscoreTable stored = readHighscoreTable(c.table);
    ASSERT_EQ(stored.size(), 2u) << c.table;
    EXPECT_STREQ(stored[0].name, "Anna");
    EXPECT_EQ(stored[0].level, 4);
    EXPECT_EQ(stored[0].score, 100);
    EXPECT_EQ(stored[1].score, 50);
  }
}

TEST_F(Delegate, QuitRequestEndsTheDirectorAtTheNextFrame) {
  EXPECT_FALSE(takeQuitRequest());
  // requestQuit only records the request; the director ends during the frames that follow, and by
  // then the request has been taken, so a later takeQuitRequest returns false.
  requestQuit(SIGTERM);
  frame();
  frame();
  EXPECT_TRUE(director->hasEnded());
  EXPECT_FALSE(takeQuitRequest());
}

// Closing the window lets the guard (the editor with unsaved work) ask first; a quit signal ends at once.
TEST_F(Delegate, ClosingTheWindowLetsTheGuardAskButAQuitRequestEndsAtOnce) {
  struct Guard : IWindowCloseGuard {
    // Counts each time it is asked and always holds the close.
    bool holdWindowClose() override { return ++asked, true; }
    int asked = 0;
  } guard;
  setWindowCloseGuard(&guard);
  // A window close goes through the guard, which holds it, so the director keeps running.
  delegate_.windowCloseRequested();
  frames(2);
  EXPECT_EQ(guard.asked, 1);
  EXPECT_FALSE(director->hasEnded()) << "the guard holds the close";
  // The quit request ends the director without asking the guard again.
  requestQuit(SIGTERM);
  frames(2);
  EXPECT_TRUE(director->hasEnded());
  EXPECT_EQ(guard.asked, 1) << "a quit request asks nobody";
  // The guard is cleared so later tests do not see this local object.
  clearWindowCloseGuard(&guard);
}

TEST_F(Delegate, AsksForFramesOfAStillStageOnlyWhileAQuitRequestWaitsOrSoundIsOut) {
  using CocosDenshion::SimpleAudioEngine;
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  // A silent stretch of kSilenceBeforePause first, so the sound output starts out paused.
  frames(3, SimpleAudioEngine::kSilenceBeforePause);
  EXPECT_FALSE(delegate_.frameUpdateNeeded()) << "nothing waits";

  resources_->write("blip.wav", toneWav(10));
  // playEffect returns a source id, and 0 means nothing is playing.
  const unsigned int source = engine->playEffect(resources_->file("blip.wav").c_str(), 0, false);
  ASSERT_NE(source, 0u);
  EXPECT_TRUE(delegate_.frameUpdateNeeded()) << "the sound output runs until its frames have paused it";
  ASSERT_TRUE(waitUntilStopped(source));
  // After the sound stops, half of the silence span is not yet enough to pause the output; the
  // second half pauses it.
  frame(SimpleAudioEngine::kSilenceBeforePause / 2);
  EXPECT_TRUE(delegate_.frameUpdateNeeded());
  frame(SimpleAudioEngine::kSilenceBeforePause / 2);
  EXPECT_FALSE(delegate_.frameUpdateNeeded());
  engine->unloadAllEffects();

  requestQuit(SIGTERM);
  // A pending quit request asks for a frame even though the stage is still; that frame carries the
  // request out.
  EXPECT_TRUE(delegate_.frameUpdateNeeded());
  frame();
  EXPECT_FALSE(delegate_.frameUpdateNeeded()) << "the request was carried out";
}

}  // namespace
