#pragma once
// The data check: loads game.ini and its includes into the game's IniStore and reports every reference the
// game would follow into nothing (sections, bricks, samples, images, fonts, particle files), function values
// that no handler takes, texts without their German or Chinese version or without glyphs in their font,
// buttons on the corner where key presses arrive, texts wider than their button or panel, and the format slips
// that silently change what a menu shows.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ini_store.h"
#include "tests/data/data_files.h"

namespace data_check {

using Problems = std::vector<std::string>;

// The size, in design units, of a text as the game's labels draw it in font at size; a wrapWidth above 0
// breaks the lines at that width.
struct TextSize {
  float width = 0;
  float height = 0;
};
using TextMeasure =
    std::function<TextSize(const std::string& font, int size, const std::string& text, float wrapWidth)>;

class DataChecker {
 public:
  explicit DataChecker(FileLookup lookup);

  Problems loading() const { return loadProblems_; }
  Problems rawText();             // section names, "(+)" counters reset by plain keys, " ;" inside values
  Problems texts();               // [localization], [audio], bottle-full texts
  Problems menus();               // every menu, HUD and popup the game can open
  Problems games();               // bottle and trouble games, their bricks, combos, bonuses, point bonuses
  Problems puzzle();              // stone looks, editor images, levels
  // Every text of every menu (as the game's menu reader resolves it) and the bottle-full texts, in every
  // language, measured against their button, the panel they sit on, or the design width.
  Problems textFit();
  void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

  const IniStore& store() const { return store_; }
  // Every file name the checks above looked up in the archive.
  std::set<std::string> referencedFiles() const;
  // Every section that menus() walked (reached from the first scene, the games and the code's fixed names).
  const std::set<std::string>& menuSections() const { return walked_; }

 private:
  const std::string* raw(const std::string& section, const std::string& key, int index) const;
  // The value as the game reads it in language lang ("", ".de", ".zh", ".en").
  const std::string* value(const std::string& section, const std::string& key, int index,
                           const std::string& lang) const;
  // The same through a menu's template ("t") rule.
  const std::string* menuValue(const std::string& section, const std::string& key, int index,
                               const std::string& lang) const;
  bool hasSection(const std::string& section) const { return store_.sections.count(section) != 0; }

  void requireFile(const std::string& name, const std::string& where, Problems& out);
  void requireImage(const std::string& value, const std::string& where, Problems& out);
  void requireSample(const std::string& value, const std::string& where, Problems& out);
  void requireParticle(const std::string& name, const std::string& where, double outlive, Problems& out);
  void requireFont(const std::string& name, const std::string& where, Problems& out);
  void requireGlyphs(const std::string& font, const std::string& text, const std::string& where, Problems& out);
  std::optional<PngSize> imageSize(const std::string& value);

  void checkMenu(const std::string& section, Problems& out, std::vector<std::string>& queue);
  void checkTableName(const std::string& section, int item, const std::string& table, Problems& out) const;
  bool functionTaken(const std::string& section, const std::string& function, Problems& out,
                     std::vector<std::string>& queue) const;
  std::vector<std::string> gameBricks(const std::string& game) const;
  std::set<std::string> gameSections() const;
  std::set<std::string> menuIds(const std::string& section) const;

  FileLookup lookup_;
  IniStore store_;
  std::map<std::string, std::string> files_;   // ini file name -> its text
  Problems loadProblems_;
  std::map<std::string, bool> fileExists_;
  std::map<std::string, std::string> cache_;
  std::map<std::string, std::set<char32_t>> glyphs_;   // font -> characters it has
  std::set<std::string> walked_;
  TextMeasure measure_;
};

}  // namespace data_check
