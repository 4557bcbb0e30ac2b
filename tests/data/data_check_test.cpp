// The shipped data must pass the data check, and the check must catch each kind of slip it exists for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/ini_store.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/text/BitmapDC.h"
#include "framework/textures/CCImage.h"
#include "tests/data/data_checker.h"

namespace {

using data_check::DataChecker;
using data_check::Problems;

// An entry of the archive appended to the built game.
std::optional<std::string> fromPackedGame(const std::string& name) {
  // Reads one entry from the archive appended to the built executable. The returned buffer is
  // owned by unique_ptr, which frees it with delete[]. A null buffer becomes nullopt, so an absent
  // entry stays distinct from an empty one.
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> bytes(
      cocos2d::CCFileUtils::sharedFileUtils()->getFileDataFromZip(GAME_EXECUTABLE, name.c_str(), &size));
  if (!bytes) return std::nullopt;
  // Built from pointer and size, so entries that contain zero bytes are kept whole.
  return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

std::string joined(const Problems& problems) {
  // Puts each problem on its own indented line, for failure messages.
  std::string out;
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

// The game's files come from the archive of the built game (the menu reader and the font loader use them).
void useGameArchive() {
  // Unlike the test at 513, this leaves the archive path set for the rest of the process.
  auto* files = cocos2d::CCFileUtils::sharedFileUtils();
  files->setArchivePath(GAME_EXECUTABLE);
  files->setPopupNotify(false);
}

// Texts measured by the rasteriser of the game's labels, with the fonts of the built game's archive (the tests
// point the file utilities at it before they check).
data_check::TextSize measuredByTheGame(const std::string& font, int size, const std::string& text, float wrapWidth) {
  // Sets font and size on the game's shared rasteriser, draws the text wrapped at wrapWidth, and
  // reports the resulting bitmap's width and height as the measured size.
  cocos2d::BitmapDC& dc = cocos2d::BitmapDC::sharedBitmapDC();
  dc.setFont(font.c_str(), size);
  const cocos2d::TextBitmap bitmap = dc.drawText(text, wrapWidth, 0, 1, 0, 1.0f);
  return {float(bitmap.width), float(bitmap.height)};
}

DataChecker& shipped() {
  // A function-local static, built once on first call and shared by every ShippedData test, all of
  // which check the unedited archive.
  static DataChecker checker = [] {
    DataChecker c(fromPackedGame);
    c.setTextMeasure(measuredByTheGame);
    return c;
  }();
  return checker;
}

TEST(ShippedData, LoadsGameIniAndEveryInclude) {
  // The sections listed are a sample that must exist once game.ini and its includes are loaded.
  EXPECT_TRUE(shipped().loading().empty()) << joined(shipped().loading());
  for (const char* section : {"localization", "audio", "menu_main", "game_orig", "brick0", "level1"})
    EXPECT_TRUE(shipped().store().sections.count(section)) << section;
}

// Loads through the game's own loader with the archive path set, then restores the empty path and
// popup notices so later tests read files as before. The result must equal the checker's store
// section for section.
TEST(ShippedData, GameLoadsTheSameStoreThroughItsFileUtilities) {
  auto* files = cocos2d::CCFileUtils::sharedFileUtils();
  files->setArchivePath(GAME_EXECUTABLE);
  files->setPopupNotify(false);
  IniStore store;
  loadGameIni(store);
  files->setArchivePath("");
  files->setPopupNotify(true);
  EXPECT_TRUE(store.sections == shipped().store().sections);
}

TEST(ShippedData, IniTextKeepsItsFormatRules) {
  const Problems p = shipped().rawText();
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(ShippedData, TextsAndAudioAreComplete) {
  const Problems p = shipped().texts();
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(ShippedData, EveryMenuHudAndPopupBuildsFromExistingFiles) {
  const Problems p = shipped().menus();
  EXPECT_TRUE(p.empty()) << joined(p);
  // The lower bound keeps a check that found few menus from passing just because it reported
  // nothing.
  EXPECT_GE(shipped().menuSections().size(), 20u);
}

TEST(ShippedData, GamesBricksCombosAndBonusesAreConsistent) {
  const Problems p = shipped().games();
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(ShippedData, PuzzleLooksEditorAndLevelsAreComplete) {
  const Problems p = shipped().puzzle();
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(ShippedData, EveryTextFitsItsButtonOrPanelInEveryLanguage) {
  // The text measure loads fonts through the file utilities, so they must point at the archive
  // before the check runs.
  useGameArchive();
  const Problems p = shipped().textFit();
  EXPECT_TRUE(p.empty()) << joined(p);
}

// Files nobody names only make the archive (which the game reopens for every read) larger.
TEST(ShippedData, EveryResourceFileIsUsed) {
  // A fresh checker is used, and the four checks run here only for the set that referencedFiles()
  // returns afterwards; their problem lists are not looked at.
  DataChecker checker(fromPackedGame);
  checker.texts();
  checker.menus();
  checker.games();
  checker.puzzle();
  const std::set<std::string> used = checker.referencedFiles();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BRELLOQUIN_SOURCE_DIR "/resources")) {
    const std::string name = entry.path().filename().string();
    // Build files and notes are not game data and are skipped.
    if (!entry.is_regular_file() || name == "CMakeLists.txt" || entry.path().extension() == ".md") continue;
    // Matched by bare file name, so a file in any subdirectory counts as used once its name is
    // referenced.
    EXPECT_TRUE(used.count(name)) << name << " is packed but nothing in the data names it";
  }
}

// The generators write PNG, WAV and .fnt files themselves: the framework's own decoder must read every image.
TEST(ShippedData, EveryImageDecodesWithTheGamesDecoder) {
  // Each .png under the resources tree must be in the built archive under its bare name. It must
  // decode from memory as PNG with a positive width and an alpha channel.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BRELLOQUIN_SOURCE_DIR "/resources")) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().filename().string();
    std::optional<std::string> bytes = fromPackedGame(name);
    // ASSERT ends the test at the first image missing from the archive, before decoding.
    ASSERT_TRUE(bytes) << name;
    cocos2d::CCImage image;
    EXPECT_TRUE(image.initWithImageData(bytes->data(), int(bytes->size()), cocos2d::CCImage::kFmtPng)) << name;
    EXPECT_GT(image.getWidth(), 0) << name;
    EXPECT_TRUE(image.hasAlpha()) << name;
  }
}

// ------------------------------------------------------------------ the check catches broken data

struct Edit {
  // In file, the first occurrence of from is replaced by to.
  std::string file, from, to;
};

// Describes one kind of broken data: the edits that break it, the check that must notice, and a
// fragment of the problem it must report.
struct BrokenCase {
  const char* what;
  std::vector<Edit> edits;
  // A DataChecker member to run; nullptr selects loading() instead.
  Problems (DataChecker::*check)();
  // A substring that at least one reported problem must contain.
  const char* expected;
};

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

// The shipped files with text replaced; every replaced text must occur in its file.
data_check::FileLookup edited(const std::vector<Edit>& edits) {
  // Each file is copied from the archive on its first edit (or starts empty if absent), and edits
  // apply in order, so several edits to one file build on each other. The shared_ptr keeps the map
  // alive inside the returned lookup.
  auto files = std::make_shared<std::map<std::string, std::string>>();
  for (const Edit& e : edits) {
    if (!files->count(e.file)) (*files)[e.file] = fromPackedGame(e.file).value_or("");
    std::string& text = (*files)[e.file];
    const size_t at = text.find(e.from);
    // ADD_FAILURE fails the test but carries on, so a fixture text that no longer matches is
    // reported by name while the other edits still apply.
    if (at == std::string::npos) ADD_FAILURE() << "fixture text not found in " << e.file << ": " << e.from;
    else text.replace(at, e.from.size(), e.to);
  }
  // Edited files are served from the map; every other name falls through to the unedited archive.
  return [files](const std::string& name) -> std::optional<std::string> {
    auto it = files->find(name);
    if (it != files->end()) return it->second;
    return fromPackedGame(name);
  };
}

TEST_P(BrokenData, IsReported) {
  const BrokenCase& c = GetParam();
  // Each case builds its own checker over the edited files, so no edit reaches shipped() or
  // another case.
  DataChecker checker(edited(c.edits));
  checker.setTextMeasure(measuredByTheGame);
  useGameArchive();
  // Calls the chosen member through the pointer, or runs loading() when it is null.
  const Problems problems = c.check ? (checker.*c.check)() : checker.loading();
  // Passes when any problem contains the expected text; other problems the edit causes are
  // allowed.
  EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr(c.expected))) << c.what << joined(problems);
}

// Fixture text replaced by the "game section missing" case.
const std::string kMainPlay = "function()=game,game_orig";

// Each fixture's from text must match the shipped files exactly, including translations and line
// breaks. The "popup without a way out" case makes two edits to menus.ini, applied in order.
INSTANTIATE_TEST_SUITE_P(
    Pitfalls, BrokenData,
    ::testing::Values(
        BrokenCase{"include missing", {{"game.ini", "file(+)=levels.ini", "file(+)=levels.ini\nfile(+)=gone.ini"}},
                   nullptr, "gone.ini is not in the archive"},
        BrokenCase{"table named otherwise than its button",
                   {{"menus.ini", "text()=Classic and Trouble\ntext.de()=Klassisch und Hektik\ntext.zh()=经典与危机高分榜",
                     "text()=Classic & Trouble\ntext.de()=Klassisch und Hektik\ntext.zh()=经典与危机高分榜"}},
                   &DataChecker::menus, "[menu_highscore_normal] calls its table otherwise than its button \"Classic and Trouble\""},
        BrokenCase{"menu section missing", {{"menus.ini", "function()=menu,menu_rules", "function()=menu,menu_gone"}},
                   &DataChecker::menus, "no section [menu_gone]"},
        BrokenCase{"game section missing", {{"menus.ini", kMainPlay, "function()=game,game_gone"}},
                   &DataChecker::menus, "no game section [game_gone]"},
        BrokenCase{"function nobody takes", {{"menus.ini", "function()=menu,menu_options", "function()=undo"}},
                   &DataChecker::menus, "no handler takes it here"},
        BrokenCase{"editor function outside the editor", {{"menus.ini", "function()=menu,menu_options", "function()=tile3"}},
                   &DataChecker::menus, "\"tile3\": no handler takes it here"},
        BrokenCase{"missing translation", {{"menus.ini", "text()=How to play\ntext.de()=Spielregeln\ntext.zh()=游戏规则\n", "text()=How to play\ntext.de()=Spielregeln\n"}},
                   &DataChecker::menus, "has no Chinese text.zh"},
        BrokenCase{"button on the key corner", {{"menus.ini", "pos(+)=320,600\nt()=tpl_button", "pos(+)=60,830\nt()=tpl_button"}},
                   &DataChecker::menus, "covers the corner at view (0, 0)"},
        BrokenCase{"image missing", {{"menus.ini", "image()=logo.png\nscale()=0.8", "image()=logo2.png\nscale()=0.8"}},
                   &DataChecker::menus, "logo2.png is not in the archive"},
        BrokenCase{"font missing", {{"menus.ini", "font()=scifly_40.fnt", "font()=scifly_44.fnt"}},
                   &DataChecker::menus, "scifly_44.fnt is not in the archive"},
        BrokenCase{"font without the Chinese glyphs", {{"menus.ini", "font.zh=droid_fallback.ttf", "font.zh=scifly.ttf"}},
                   &DataChecker::menus, "font scifly.ttf has no glyphs"},
        BrokenCase{"popup without a way out", {{"menus.ini", "function()=close_menu\nis_back()=1\ntext()=Continue", "function()=url_store\nis_back()=1\ntext()=Continue"},
                                              {"menus.ini", "function()=game_over\ntrack()=exit_game", "function()=url_store\ntrack()=exit_game"}},
                   &DataChecker::menus, "[popup_exit_to_main]: a popup needs a button"},
        BrokenCase{"sample missing", {{"game.ini", "block_drop=2,sound_cc_drop", "block_drop=2,sound_cc_thud"}},
                   &DataChecker::texts, "sound_cc_thud.wav is not in the archive"},
        BrokenCase{"translation of a setting text missing", {{"game.ini", "sound_on.zh=声音：开\n", ""}},
                   &DataChecker::texts, "sound_on.zh is missing"},
        BrokenCase{"update prompt without both versions", {{"game.ini", "you have v%s", "you have it"}},
                   &DataChecker::texts, "needs exactly two %s"},
        BrokenCase{"volume text without its percentage", {{"game.ini", "volume.de=Lautstärke: %d %%", "volume.de=Lautstärke: %s %%"}},
                   &DataChecker::texts, "volume.de needs exactly one %d"},
        BrokenCase{"brick section missing", {{"game.ini", "brick(3)=brick_green\nchance(3)=35", "brick(3)=brick_lime\nchance(3)=35"}},
                   &DataChecker::games, "[brick_lime] is missing"},
        BrokenCase{"hit combo naming a brick a game lacks", {{"game.ini", "type(2)=brick_blue", "type(2)=brick_empty"}},
                   &DataChecker::games, "type(2) brick_empty is no brick of [game_zen]"},
        BrokenCase{"kill_all naming a brick a game lacks", {{"game.ini", "kill_all=brick_blue", "kill_all=brick_empty"}},
                   &DataChecker::games, "kill_all brick_empty is no brick of"},
        BrokenCase{"particle file missing", {{"game.ini", "particle(0)=particle_red.plist", "particle(0)=particle_pink.plist"}},
                   &DataChecker::games, "particle_pink.plist is not in the archive"},
        BrokenCase{"flight outlives its effect", {{"game.ini", "particle_goal_duration(0)=0.9", "particle_goal_duration(0)=4"}},
                   &DataChecker::games, "shorter than its flight"},
        BrokenCase{"bottle without a goal", {{"game.ini", "goal_x(2)=122", "goal_x(2)=0"}},
                   &DataChecker::games, "its quota never falls"},
        BrokenCase{"point bonuses out of order", {{"game.ini", "bricks=15", "bricks=25"}},
                   &DataChecker::games, "must not exceed the previous"},
        BrokenCase{"trouble combo that can never clear", {{"game.ini", "pattern(1)=XXXXX", "pattern(1)=X.X.X"}},
                   &DataChecker::games, "no straight run of three"},
        BrokenCase{"stone look missing", {{"puzzle.ini", "image=stone_fixed.png", "image=stone_solid.png"}},
                   &DataChecker::puzzle, "stone_solid.png is not in the archive"},
        BrokenCase{"level row cut short", {{"levels.ini", "type(8)=. 0 0 . 0 . . .", "type(8)=. 0 0 ."}},
                   &DataChecker::puzzle, "is not a board row"},
        BrokenCase{"gap in the level numbers", {{"levels.ini", "[level7]", "[level70]"}},
                   &DataChecker::puzzle, "[level70] is not reached"},
        BrokenCase{"German key text wider than its key", {{"menus.ini", "function()=clear\nfontsize()=20", "function()=clear\nfontsize()=22"}},
                   &DataChecker::textFit, "\"Löschen\" is wider than its button"},
        BrokenCase{"editor tab text wider than its tab", {{"puzzle.ini", "font.zh=droid_fallback.ttf\nfontsize=13", "font.zh=droid_fallback.ttf\nfontsize=15"}},
                   &DataChecker::textFit, "\"Options\" is wider than its button"},
        BrokenCase{"title on the border of its panel", {{"menus.ini", "pos(+)=320,762\nfont.zh()=droid_fallback.ttf\ntext()=Trouble", "pos(+)=320,790\nfont.zh()=droid_fallback.ttf\ntext()=Trouble"}},
                   &DataChecker::textFit, "runs over the edge of the panel it sits on"},
        BrokenCase{"rules text longer than its panel", {{"menus.ini", "fontsize()=18\nfontsize.de()=17", "fontsize()=22\nfontsize.de()=17"}},
                   &DataChecker::textFit, "[menu_rules] item 4 \"Swap: drag"},
        BrokenCase{"label wider than the screen", {{"menus.ini", "text()=For testing the game", "text()=For testing the game and every one of its screens, menus and popups"}},
                   &DataChecker::textFit, "is wider than the screen"},
        BrokenCase{"variant label wider than its button", {{"game.ini", "variant_original.de=V: Original", "variant_original.de=Verbindungsregel: die ursprüngliche"}},
                   &DataChecker::textFit, "\"Verbindungsregel: die ursprüngliche\" is wider than its button"},
        BrokenCase{"bottle-full text wider than the won popup", {{"game.ini", "bottle_full_font_size=40", "bottle_full_font_size=56"}},
                   &DataChecker::textFit, "bottle_full_text(5) (.de) \"Violette Flasche voll!\" runs over the edge"},
        BrokenCase{"volume text wider than the screen", {{"game.ini", "volume.de=Lautstärke: %d %%", "volume.de=Die Lautstärke des Spiels ist jetzt %d %%"}},
                   &DataChecker::textFit, "[localization] volume (.de) \"Die Lautstärke des Spiels ist jetzt 100 %\" is wider than the screen"},
        BrokenCase{"placeholder wider than its field", {{"menus.ini", "text.de()=Namen eingeben", "text.de()=Gib hier bitte deinen Namen ein"}},
                   &DataChecker::textFit, "is wider than its field"},
        BrokenCase{"hints that wobble three seconds after each move", {{"game.ini", "hint_delay=10\nscore_delay=0.08\ngoal_x=0", "hint_delay=3\nscore_delay=0.08\ngoal_x=0"}},
                   &DataChecker::games, "[game_zen]: hint_delay 3"},
        BrokenCase{"hints that always wobble", {{"game.ini", "hint_delay=10", "hint_delay=-1"}},
                   &DataChecker::games, "[game_orig]: hint_delay -1"},
        BrokenCase{"zen table with a level column", {{"menus.ini", "pos(+)=455,680\nfont.zh()=scifly.ttf\nalign()=cc", "pos(+)=455,680\nfont.zh()=scifly.ttf\nid()=level0\nalign()=cc"}},
                   &DataChecker::games, "[menu_highscore_zen] shows a level column"},
        BrokenCase{"developer tools out of reach", {{"menus.ini", "function()=menu,menu_debug\ntrack()=debug", "function()=url_store\ntrack()=debug"}},
                   &DataChecker::menus, "\"run_test\" is not reachable"},
        BrokenCase{"plain key between items", {{"menus.ini", "pos(+)=320,532\nt()=tpl_button", "pos(+)=320,532\nfontsize=30\nt()=tpl_button"}},
                   &DataChecker::rawText, "restarts the item count"},
        BrokenCase{"comment inside a text", {{"menus.ini", "text()=Test popup\\nAll is well.", "text()=Test popup ; All is well."}},
                   &DataChecker::rawText, "cuts it as a comment"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      std::string name;
      // Builds the test name from the description, turning each non-alphanumeric byte into '_':
      // "include missing" becomes include_missing.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
