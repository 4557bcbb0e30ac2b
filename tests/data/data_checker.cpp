/*
 * Checks the game's ini data and the archive files it names, and returns every finding as a
 * readable message in a Problems list. The constructor reads game.ini and each file listed under
 * [load_ini] into one store, and all later lookups go through raw, value (language and ".win32"
 * variants) and menuValue (an item's "t" template first). Each check (rawText, texts, menus,
 * textFit, games, puzzle) builds and returns its own list. The require* helpers share the
 * fileExists_ and cache_ maps, so each archive name is looked up once however many checks name it.
 * menus records the sections it walks in walked_, and textFit reuses that set, calling menus
 * itself when the set is still empty.
 */
#include "tests/data/data_checker.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <regex>
#include <sstream>

#include "app/format_string.h"
#include "app/variant_toggle.h"
#include "menu/ScaledScene.h"
#include "menu/menu_section.h"

namespace data_check {
namespace {

// Language suffixes that the per-language loops try. The empty suffix makes value() skip the
// language keys and read the base texts.
const char* const kLanguages[] = {"", ".de", ".zh", ".en"};

// rfind starting at position 0 can only match at the very start, so this is a prefix test that
// does not search the rest of the string.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The pattern is compiled once. regex_match must cover the whole string and "+" needs at least one
// character, so an empty name fails.
bool isSafeName(const std::string& s) {
  static const std::regex safe("[a-z0-9_]+");
  return std::regex_match(s, safe);
}

// Only ASCII letters count. A text made only of digits, signs or non-Latin characters is not asked
// for translations.
bool hasLetter(const std::string& s) {
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// The file part of an "image" value ("name.png,sx,sy").
std::string fileOf(const std::string& value) { return value.substr(0, value.find(',')); }

// The sample file of a sample value ("PRIORITY,NAME" or "NAME"); empty for a silent value.
std::string sampleFile(const std::string& value) {
  // Examples: "5,click" and "click" both give "click.wav", while "5," gives an empty name, which
  // callers treat as no sample.
  const size_t comma = value.find(',');
  const std::string name = comma == std::string::npos ? value : value.substr(comma + 1);
  return name.empty() ? "" : name + ".wav";
}

// Menu text escapes: backslash-n is a line break, a backslash before anything else gives that character.
std::string unescape(const std::string& text) {
  // Example: the text a\nb gives "a", a line break and "b". A lone backslash at the end is dropped
  // because it has no character to apply to.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
    } else if (i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    }
  }
  return out;
}

// Colours of a colour list as the menu builder counts them (tokens of 3, 4, 6 or 8 hex digits).
int colourCount(const std::string& list) {
  // Malformed tokens are skipped rather than reported. Example: "fff,zz,00ff00" counts 2, and ""
  // or "zz" counts 0.
  int count = 0;
  std::stringstream ss(list);
  std::string token;
  while (std::getline(ss, token, ','))
    if (!token.empty() && (token.size() == 3 || token.size() == 4 || token.size() == 6 || token.size() == 8) &&
        token.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
      ++count;
  return count;
}

// A missing value gives the default. Text that is not a number gives 0 from atof.
double number(const std::string* text, double def) { return text ? std::atof(text->c_str()) : def; }

// Names accepted as the part before the first comma of a menu "transition" value.
const std::set<std::string> kTransitions = {
    "roto_zoom",  "jump_zoom",   "move_in_l",      "move_in_r",  "move_in_t",  "move_in_b",      "slide_in_l",
    "slide_in_r", "slide_in_t",  "slide_in_b",     "shrink_grow", "flip_x",    "flip_y",         "flip_angle",
    "zoomflip_x", "zoomflip_y",  "zoomflip_angle", "fade",        "cross_fade", "turn_off_tiles", "split_cols",
    "split_rows", "fade_tr",     "fade_bl",        "fade_up",     "fade_down"};

// Sections that the game's code opens by their fixed names.
const char* const kFixedMenus[] = {"menu_intro",         "menu_main",          "menu_highscore_entry",
                                   "menu_highscore_test", "menu_choose_level_debug", "menu_editor",
                                   "menu_game",          "popup_level_won",    "popup_game_over",
                                   "popup_exit_to_main", "popup_level_info",   "popup_level_lost",
                                   "popup_edit_options", "popup_editor_file",
                                   "popup_level_saved",  "popup_level_not_saved", "popup_editor_leave",
                                   "popup_highscore_not_saved"};

// Popups and HUDs whose clicks end in a game layer (bottle, trouble or puzzle).
const std::set<std::string> kGamePopups = {"menu_game",         "menu_editor",       "popup_level_won",
                                           "popup_game_over",   "popup_exit_to_main", "popup_level_info",
                                           "popup_level_lost",  "popup_edit_options", "popup_editor_file",
                                           "popup_editor_leave"};
// Sections in which the editor functions below are accepted.
const std::set<std::string> kEditorSections = {"menu_editor", "popup_edit_options", "popup_editor_file",
                                               "popup_editor_leave"};

// Functions that functionTaken accepts in any menu section.
const std::set<std::string> kBuiltIn = {"exit",          "close_menu",          "toggle_sound", "url_store",
                                        "test_highscore", "test_highscore_entry", "run_test",    "choose_level",
                                        "toggle_variant"};
// Functions accepted only in sections whose clicks reach a game layer (kGamePopups or a game's
// HUD).
const std::set<std::string> kGameLayer = {"ask_main", "undo", "next_level", "game_over", "game_retry"};
const std::set<std::string> kEditor = {"editor_file", "game_test",    "save_level",   "edit_tile",   "edit_moves",
                                       "edit_conn",   "edit_pattern", "edit_options", "save_options",
                                       "save_and_leave", "leave_unsaved"};

// Matches editor colour-step functions such as "ch_3_b", "ch_3_b1" or "ch_6_w0": a digit 1 to 6,
// then b or w, then an optional 0 or 1.
const std::regex kColourStep("ch_[1-6]_[bw][01]?");

// Accepts prefix plus an index from 0 to last, written without a leading zero. With prefix "tile"
// and last 15, "tile12" passes, while "tile07", "tile" and "tile16" fail.
bool numbered(const std::string& f, const std::string& prefix, int last) {
  if (!startsWith(f, prefix) || f.size() == prefix.size()) return false;
  const std::string rest = f.substr(prefix.size());
  // The pattern allows at most two digits, so atoi only ever sees values up to 99.
  static const std::regex index("0|[1-9][0-9]?");
  if (!std::regex_match(rest, index)) return false;
  return std::atoi(rest.c_str()) <= last;
}

// Turns a 4-bit connection mask into a section name, in the fixed order u, d, l, r. Example: mask
// 5 (1 + 4) gives "conn_ul", and mask 15 gives "conn_udlr".
std::string connSection(int mask) {
  std::string s = "conn_";
  if (mask & 1) s += 'u';
  if (mask & 2) s += 'd';
  if (mask & 4) s += 'l';
  if (mask & 8) s += 'r';
  return s;
}

// Room kept free between a text and the edges of its button or panel, in design units.
constexpr float kTextMargin = 8;
// Size of the design area. In panelsOf, an image at least this wide and this tall counts as a
// background and not as a panel.
constexpr float kDesignWidth = 640, kDesignHeight = 860;
// Seconds after a move before the hints start to wobble.
constexpr double kCalmHintDelay = 5;

// An axis-aligned rectangle with y growing upward, so bottom is below top. The edges count as
// inside.
struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
  // The margin applies only to the left and right edges. A text may touch the panel's top or
  // bottom edge.
  bool holds(const Box& inner, float margin) const {
    return inner.left >= left + margin && inner.right <= right - margin && inner.bottom >= bottom &&
           inner.top <= top;
  }
  float area() const { return (right - left) * (top - bottom); }
};

// The anchor is the fraction of the box that lies left of and below (x, y). Example: x = 320,
// width = 100, anchor.x = 0.5 gives left 270 and right 370.
Box boxAround(float x, float y, float width, float height, const cocos2d::CCPoint& anchor) {
  return {x - anchor.x * width, y - anchor.y * height, x + (1 - anchor.x) * width, y + (1 - anchor.y) * height};
}

// Rounds to the nearest whole unit for messages, so 269.6 prints as "270".
std::string units(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

// The smallest image of the menu (not the full-screen background, nothing turned) under a point.
const Box* panelUnder(const std::vector<Box>& panels, float x, float y) {
  // Picks the containing box with the smallest area, so a small inner panel wins over a larger one
  // around it. When two areas are equal, the earlier box is kept.
  const Box* best = nullptr;
  for (const Box& panel : panels)
    if (panel.contains(x, y) && (!best || panel.area() < best->area())) best = &panel;
  return best;
}

// Puts a copy of a store in the place of the program's, in one language, for the menu reader.
class StoreSwap {
 public:
  // global_ is declared before saved_, so it is bound first and saved_ is copied from the
  // program's store before that store is overwritten. Only then is the checker's store copied in,
  // with the suffix set.
  StoreSwap(const IniStore& store, const std::string& lang) : global_(getIniStore()), saved_(global_) {
    global_ = store;
    global_.languageSuffix = lang;
  }
  // Moves the saved store back when the swap leaves scope. Copying is deleted so that only one
  // object ever restores it.
  ~StoreSwap() { global_ = std::move(saved_); }
  StoreSwap(const StoreSwap&) = delete;
  StoreSwap& operator=(const StoreSwap&) = delete;

 private:
  IniStore& global_;
  IniStore saved_;
};

}  // namespace

// Breadth-first load starting at game.ini. The loaded set skips names already seen, so repeated or
// circular [load_ini] entries are read once.
DataChecker::DataChecker(FileLookup lookup) : lookup_(std::move(lookup)) {
  std::deque<std::string> queue{"game.ini"};
  std::set<std::string> loaded;
  while (!queue.empty()) {
    const std::string name = queue.front();
    queue.pop_front();
    if (!loaded.insert(name).second) continue;
    const std::optional<std::string> bytes = lookup_(name);
    if (!bytes) {
      // A missing ini file is recorded in loadProblems_ and loading goes on with the rest of the
      // queue.
      loadProblems_.push_back("the ini file " + name + " is not in the archive");
      continue;
    }
    files_[name] = *bytes;
    // beginFile is called before each file's bytes are parsed into the one shared store.
    store_.beginFile();
    parseIni(bytes->data(), bytes->size(), store_);
    // Only the [load_ini] that the file just parsed added is examined.
    auto includes = store_.sections.find("load_ini");
    if (includes == store_.sections.end()) continue;
    for (const auto& [key, file] : includes->second) queue.push_back(file);
    // Erasing the section after queueing its files means the next file's [load_ini] is not mixed
    // with this one. It also keeps load_ini out of the sections the checks later scan.
    store_.sections.erase(includes);
  }
}

// Direct lookup in the merged store, with no language or platform fallback.
const std::string* DataChecker::raw(const std::string& section, const std::string& key, int index) const {
  return store_.find(section, key, index);
}

// Tries the most specific key first. For key "text" and lang ".de" the order is "text.win32.de",
// "text.de", "text.win32", then "text". With an empty lang the first two steps are skipped.
const std::string* DataChecker::value(const std::string& section, const std::string& key, int index,
                                      const std::string& lang) const {
  if (!lang.empty()) {
    if (const std::string* v = raw(section, key + ".win32" + lang, index)) return v;
    if (const std::string* v = raw(section, key + lang, index)) return v;
  }
  if (const std::string* v = raw(section, key + ".win32", index)) return v;
  return raw(section, key, index);
}

// If the item at this index names a template "t", the template section's value at index 0 wins
// over the item's own value. Example: item 3 with t = btn_big reads font from [btn_big] before
// font(3) of this section.
const std::string* DataChecker::menuValue(const std::string& section, const std::string& key, int index,
                                          const std::string& lang) const {
  if (const std::string* t = value(section, "t", index, lang))
    if (const std::string* v = value(*t, key, 0, lang)) return v;
  return value(section, key, index, lang);
}

// ------------------------------------------------------------------ files

void DataChecker::requireFile(const std::string& name, const std::string& where, Problems& out) {
  // The first lookup of a name stores whether it exists in fileExists_ and keeps its bytes in
  // cache_ for the image, sample, font and glyph checks.
  auto known = fileExists_.find(name);
  if (known == fileExists_.end()) {
    std::optional<std::string> bytes = lookup_(name);
    known = fileExists_.emplace(name, bytes.has_value()).first;
    if (bytes) cache_[name] = std::move(*bytes);
  }
  // A name is cached even when it is empty or missing, so a later check of the same name reports
  // the same problem without a second lookup.
  if (name.empty())
    out.push_back(where + ": empty file name");
  else if (!known->second)
    out.push_back(where + ": " + name + " is not in the archive");
}

// Finds an image's size while discarding any problems; requireImage is the call that reports them.
// A missing file gives an empty result, and so does a file that pngSize cannot read.
std::optional<PngSize> DataChecker::imageSize(const std::string& value) {
  Problems ignored;
  const std::string file = fileOf(value);
  requireFile(file, "", ignored);
  if (!fileExists_[file]) return {};
  return pngSize(cache_[file]);
}

void DataChecker::requireImage(const std::string& value, const std::string& where, Problems& out) {
  const std::string file = fileOf(value);
  requireFile(file, where, out);
  // A file that is present but that pngSize cannot read is reported as not a PNG image.
  if (fileExists_[file] && !pngSize(cache_[file])) out.push_back(where + ": " + file + " is no PNG image");
}

void DataChecker::requireSample(const std::string& value, const std::string& where, Problems& out) {
  const std::string file = sampleFile(value);
  // A silent sample value ("5," or "") names no file and needs no check.
  if (file.empty()) return;
  // sampleFile appends ".wav" anyway, so "click.wav" is looked up as "click.wav.wav" and is
  // usually reported as missing as well.
  if (value.size() > 4 && value.compare(value.size() - 4, 4, ".wav") == 0)
    out.push_back(where + ": sample \"" + value + "\" names the .wav extension, which the game adds itself");
  requireFile(file, where, out);
  if (fileExists_[file]) {
    const std::string problem = wavProblem(cache_[file]);
    if (!problem.empty()) out.push_back(where + ": " + file + ": " + problem);
  }
}

// Checks a particle property list. outlive is how long the effect flies before it lands, in
// seconds, and 0 skips the comparison with duration.
void DataChecker::requireParticle(const std::string& name, const std::string& where, double outlive, Problems& out) {
  requireFile(name, where, out);
  if (!fileExists_[name]) return;
  const auto plist = parsePlist(cache_[name]);
  if (!plist) {
    out.push_back(where + ": " + name + " is no property list");
    return;
  }
  // A missing key reads as 0, so a missing maxParticles, particleLifespan or duration fails its
  // "above 0" check.
  auto num = [&](const char* key) {
    auto it = plist->find(key);
    return it == plist->end() ? 0.0 : std::atof(it->second.c_str());
  };
  const std::string p = where + ": " + name;
  if (num("maxParticles") <= 0) out.push_back(p + ": maxParticles must be above 0");
  if (num("particleLifespan") <= 0) out.push_back(p + ": particleLifespan must be above 0");
  if (num("duration") <= 0) out.push_back(p + ": duration must be finite and above 0, or the effect never ends");
  // A blend function is counted as missing only when both factors are 0.
  if (num("blendFuncSource") == 0 && num("blendFuncDestination") == 0) out.push_back(p + ": no blend function");
  if (num("emitterType") != 0 && num("emitterType") != 1) out.push_back(p + ": emitterType must be 0 or 1");
  auto texture = plist->find("textureFileName");
  if (texture == plist->end())
    out.push_back(p + ": no textureFileName");
  else if (texture->second.find('/') != std::string::npos)
    out.push_back(p + ": textureFileName must be a bare archive name");
  else
    requireImage(texture->second, p + " texture", out);
  // A system removes itself when its last particle dies: a flight effect must still emit when it lands.
  if (outlive > 0 && num("duration") < outlive)
    out.push_back(p + ": emits for " + std::to_string(num("duration")) + " s, shorter than its flight of " +
                  std::to_string(outlive) + " s");
}

// The kind of font is chosen by a substring in the name: ".fnt" for bitmap fonts, ".ttf" or ".TTF"
// for TrueType. Any other name, such as the "Arial" default in checkMenu, is reported.
void DataChecker::requireFont(const std::string& name, const std::string& where, Problems& out) {
  if (name.find(".fnt") != std::string::npos) {
    requireFile(name, where, out);
    if (!fileExists_[name]) return;
    const auto fnt = parseFnt(cache_[name]);
    if (!fnt) {
      out.push_back(where + ": " + name + " is no text .fnt file");
      return;
    }
    // A bitmap font must use exactly one page image, which must sit in the archive root.
    if (fnt->pages != 1) out.push_back(where + ": " + name + " must have exactly one page");
    if (fnt->pageFile.find('/') != std::string::npos) out.push_back(where + ": " + name + " page must be a bare name");
    requireImage(fnt->pageFile, where + ": " + name + " page", out);
  } else if (name.find(".ttf") != std::string::npos || name.find(".TTF") != std::string::npos) {
    requireFile(name, where, out);
    if (fileExists_[name] && !isTrueType10(cache_[name]))
      out.push_back(where + ": " + name + " is no TrueType 1.0 font");
  } else {
    out.push_back(where + ": font \"" + name + "\" is not a font file of the archive");
  }
}

// Only fonts already recorded as present are checked. The glyph set of each font is read once and
// kept in glyphs_.
void DataChecker::requireGlyphs(const std::string& font, const std::string& text, const std::string& where,
                                Problems& out) {
  if (!fileExists_[font]) return;
  auto known = glyphs_.find(font);
  if (known == glyphs_.end()) {
    std::set<char32_t> chars;
    if (font.find(".fnt") != std::string::npos) {
      // A .fnt file that does not parse leaves the set empty, so every visible character is then
      // reported as missing.
      if (const auto fnt = parseFnt(cache_[font])) chars = fnt->chars;
    } else {
      chars = fontCharacters(cache_[font]);
    }
    known = glyphs_.emplace(font, std::move(chars)).first;
  }
  std::set<char32_t> missing;
  // Characters at or below the space (line breaks, tabs, spaces) need no glyph. Missing ones are
  // listed once each, in code-point order.
  for (char32_t c : utf8ToUtf32(text))
    if (c > U' ' && !known->second.count(c)) missing.insert(c);
  if (missing.empty()) return;
  std::string list;
  for (char32_t c : missing) list += utf32ToUtf8(c);
  out.push_back(where + ": font " + font + " has no glyphs for \"" + list + "\"");
}

// Every archive file that a check found present, plus every ini file that was loaded.
std::set<std::string> DataChecker::referencedFiles() const {
  std::set<std::string> names;
  for (const auto& [name, exists] : fileExists_)
    if (exists) names.insert(name);
  for (const auto& [name, text] : files_) names.insert(name);
  return names;
}

// ------------------------------------------------------------------ raw text

Problems DataChecker::rawText() {
  // Reads the ini files again as plain text to catch what parsing hides: over-long lines, bad
  // section names, "(+)" counting and values cut by comments.
  Problems out;
  // A section header: optional blanks, then "[name]", with anything allowed after the closing
  // bracket.
  static const std::regex header(R"(^\s*\[([^\]]*)\])");
  // An entry: a key that does not begin with "=", ":" or a blank, the first "=" or ":" as
  // separator, and the rest of the line as the value. The key is captured without its trailing
  // blanks.
  static const std::regex entry(R"(^\s*([^=:\s][^=:]*?)\s*[=:]\s*(.*)$)");
  for (const auto& [file, text] : files_) {
    std::istringstream lines(text);
    std::string line, section;
    bool counting = false;
    int number = 0;
    while (std::getline(lines, line)) {
      // The number is counted before comment lines are skipped, so messages name the line as an
      // editor shows it.
      ++number;
      // Strips the carriage return of CRLF files so it does not end up in section names or values.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Drops a UTF-8 byte-order mark from the first line so a header on that line still matches.
      if (number == 1 && startsWith(line, "\xEF\xBB\xBF")) line.erase(0, 3);
      const std::string where = file + ":" + std::to_string(number);
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
      if (line.size() > 1999) out.push_back(where + ": line longer than 1999 bytes");
      std::smatch m;
      if (std::regex_search(line, m, header)) {
        // A new section resets the "(+)" state, because item counting starts again in each
        // section.
        section = m[1];
        counting = false;
        if (section.size() > 49) out.push_back(where + ": section name longer than 49 bytes");
        if (!isSafeName(section)) out.push_back(where + ": section name [" + section + "] is not [a-z0-9_]");
        continue;
      }
      if (!std::regex_match(line, m, entry)) continue;
      const std::string key = m[1], val = m[2];
      // Once a key with "(+" appears, the section counts its items automatically. A later plain
      // key without any "(" is reported, except in load_ini.
      if (key.find("(+") != std::string::npos) counting = true;
      if (key.find('(') == std::string::npos && counting && section != "load_ini")
        out.push_back(where + ": plain key \"" + key + "\" after \"(+)\" items restarts the item count");
      // The key's base is the part before the first "(" or ".". Example: "image_selected(2)" gives
      // "image_selected".
      const std::string base = key.substr(0, key.find_first_of("(."));
      if ((base == "image" || base == "image_selected" || base == "image_disabled" || base == "imagetint" ||
           base == "tint") && val.size() > 199)
        out.push_back(where + ": the value of " + key + " is longer than the 199 characters the game reads");
      // A blank or tab followed by ";" inside a value is reported because it starts a comment
      // there.
      const size_t cut = val.find(" ;");
      if (cut != std::string::npos || val.find("\t;") != std::string::npos)
        out.push_back(where + ": \" ;\" in the value of " + key + " cuts it as a comment");
    }
  }
  return out;
}

// ------------------------------------------------------------------ texts

Problems DataChecker::texts() {
  // Each of these localization keys must be present and non-empty in the base, ".de" and ".zh"
  // texts.
  Problems out;
  for (const char* key : {"new_version", "new_version_title", "sound_on", "sound_off", "volume"}) {
    for (const char* lang : {"", ".de", ".zh"}) {
      const std::string* v = raw("localization", std::string(key) + lang, 0);
      if (!v || v->empty()) {
        out.push_back(std::string("[localization] ") + key + lang + " is missing");
        continue;
      }
      // The texts with placeholders: the update prompt's two versions, the volume label's percentage.
      struct Placeholders {
        char conversion;
        size_t count;
        const char* countWord;
      };
      const std::map<std::string, Placeholders> placeholders = {{"new_version", {'s', 2, "two"}},
                                                                {"volume", {'d', 1, "one"}}};
      if (const auto wanted = placeholders.find(key); wanted != placeholders.end()) {
        const auto [conversion, expected, expectedWord] = wanted->second;
        size_t count = 0;
        // Scans every "%". An escaped "%%" is skipped by moving two places on. Example: "Volume:
        // %d%%" counts the "%d" at 8, then finds "%%" at 10, which is neither counted nor stray.
        for (size_t at = v->find('%'); at != std::string::npos; at = v->find('%', at + 2)) {
          if (at + 1 < v->size() && (*v)[at + 1] == conversion)
            ++count;
          else if (at + 1 >= v->size() || (*v)[at + 1] != '%')
            out.push_back(std::string("[localization] ") + key + lang + " has a stray %");
        }
        // The count must match exactly, so a second "%s" or a missing one is reported alike.
        if (count != expected)
          out.push_back(std::string("[localization] ") + key + lang + " needs exactly " + expectedWord + " %" +
                        conversion);
      }
      // ".zh" texts are drawn with the fallback font and all others with scifly.ttf. Only the
      // sound labels are checked for glyphs here.
      const std::string font = std::string(lang) == ".zh" ? "droid_fallback.ttf" : "scifly.ttf";
      requireFile(font, "[localization]", out);
      if (std::string(key).rfind("sound_", 0) == 0) requireGlyphs(font, *v, std::string("[localization] ") + key + lang, out);
    }
  }
  // These audio keys must each be present in [audio], and each sample they name is checked.
  for (const char* key : {"menu_click", "block_drop", "block_swap", "block_noswap", "score", "bottle_fill"}) {
    const std::string* v = raw("audio", key, 0);
    if (!v)
      out.push_back(std::string("[audio] ") + key + " is missing");
    else
      requireSample(*v, std::string("[audio] ") + key, out);
  }
  return out;
}

// ------------------------------------------------------------------ menus

std::set<std::string> DataChecker::menuIds(const std::string& section) const {
  // Items are numbered from 1 and end at the first index without a "pos". Ids are read in the base
  // language, templates included.
  std::set<std::string> ids;
  for (int i = 1; menuValue(section, "pos", i, ""); ++i)
    if (const std::string* id = menuValue(section, "id", i, "")) ids.insert(*id);
  return ids;
}

// Returns true when some handler accepts f in this section and reports when none does. Sections
// that f opens are pushed on queue for menus() to check.
bool DataChecker::functionTaken(const std::string& section, const std::string& f, Problems& out,
                                std::vector<std::string>& queue) const {
  const std::string where = "[" + section + "] function \"" + f + "\"";
  if (kBuiltIn.count(f)) return true;
  if (startsWith(f, "menu,")) {
    const std::string target = f.substr(5);
    if (!hasSection(target)) out.push_back(where + ": no section [" + target + "]");
    // The target is queued even when it is missing, and checkMenu then reports it once more as
    // missing.
    queue.push_back(target);
    return true;
  }
  if (startsWith(f, "url,")) {
    if (!startsWith(f, "url,https://") && !startsWith(f, "url,http://"))
      out.push_back(where + ": only http and https addresses are opened");
    return true;
  }
  if (startsWith(f, "game,")) {
    const std::string game = f.substr(5);
    if (!hasSection(game)) out.push_back(where + ": no game section [" + game + "]");
    // Starting a game also opens that game's HUD section, so the HUD is queued for checking.
    if (const std::string* hud = raw(game, "menu", 0)) queue.push_back(*hud);
    return true;
  }
  if (startsWith(f, "highscore,")) {
    const std::string name = f.substr(10);
    if (!isSafeName(name)) out.push_back(where + ": the table name is not file-name safe");
    if (!hasSection("menu_highscore_" + name)) out.push_back(where + ": no section [menu_highscore_" + name + "]");
    // The table's section is queued so its own items are checked.
    queue.push_back("menu_highscore_" + name);
    return true;
  }
  // The level chooser accepts "clear", "go", "edit_level" and "num_0" to "num_9".
  if (section == "menu_choose_level_debug" &&
      (f == "clear" || f == "go" || f == "edit_level" || (f.size() == 5 && startsWith(f, "num_") && std::isdigit(f[4]))))
    return true;
  // A section counts as game-side when it is a fixed game popup or when some game names it as its
  // HUD "menu".
  bool gameSide = kGamePopups.count(section) != 0;
  for (const std::string& g : gameSections())
    if (const std::string* hud = raw(g, "menu", 0); hud && *hud == section) gameSide = true;
  if (gameSide && kGameLayer.count(f)) return true;
  if (kEditorSections.count(section) &&
      (kEditor.count(f) || numbered(f, "tile", 15) || numbered(f, "block", 6) || numbered(f, "conn", 15) ||
       std::regex_match(f, kColourStep)))
    return true;
  out.push_back(where + ": no handler takes it here");
  return false;
}

// Checks one menu section in every language. Sections that its buttons open are pushed on queue.
void DataChecker::checkMenu(const std::string& section, Problems& out, std::vector<std::string>& queue) {
  const std::string s = "[" + section + "]";
  if (!hasSection(section)) {
    out.push_back(s + " is missing");
    return;
  }
  // The section-wide template is "t" at index 0. Items may name their own templates, which are
  // checked in the loop.
  if (const std::string* t = raw(section, "t", 0); t && !hasSection(*t)) out.push_back(s + ": no template [" + *t + "]");
  if (const std::string* sample = menuValue(section, "open_sample", 0, "")) requireSample(*sample, s + " open_sample", out);
  if (const std::string* tr = menuValue(section, "transition", 0, "")) {
    const std::string name = tr->substr(0, tr->find(','));
    if (!kTransitions.count(name)) out.push_back(s + ": unknown transition \"" + name + "\"");
    if (tr->size() > 103) out.push_back(s + ": transition value longer than 103 characters");
  }
  const bool popup = startsWith(section, "popup_");
  // The value must be exactly "1". Any other value, or none, is reported.
  if (popup && (!raw(section, "popup", 0) || *raw(section, "popup", 0) != "1"))
    out.push_back(s + ": a popup needs popup=1");
  bool wayOut = false;
  std::set<std::string> ids;

  // Font, align, imagetint and fontsize start from the defaults and the section values in each
  // language. An item that sets one keeps it for the items after it.
  for (const char* lang : kLanguages) {
    std::string font = "Arial", align = "cc", imagetint = "fff";
    int fontsize = 10;
    auto section0 = [&](const char* key, std::string& into) {
      if (const std::string* v = menuValue(section, key, 0, lang)) into = *v;
    };
    section0("font", font);
    section0("align", align);
    section0("imagetint", imagetint);
    if (const std::string* v = menuValue(section, "fontsize", 0, lang)) fontsize = std::atoi(v->c_str());

    for (int i = 1;; ++i) {
      const std::string* pos = menuValue(section, "pos", i, lang);
      if (!pos) {
        // An item key beyond the end of the list: its "pos" is missing, so the rest of the menu is lost.
        for (const auto& [key, v] : store_.sections.at(section))
          if (key.index > i && key.name == "pos" && std::string(lang).empty())
            out.push_back(s + ": item " + std::to_string(key.index) + " comes after a missing item " +
                          std::to_string(i) + " and is never built");
        break;
      }
      const std::string it = s + " item " + std::to_string(i) + (std::string(lang).empty() ? "" : " (" + std::string(lang) + ")");
      int x = 0, y = 0;
      // Both numbers must parse. On failure x and y stay 0 for the corner test below.
      if (std::sscanf(pos->c_str(), "%d,%d", &x, &y) != 2) out.push_back(it + ": pos needs two numbers \"x,y\"");
      if (const std::string* t = raw(section, "t", i); t && !hasSection(*t)) out.push_back(it + ": no template [" + *t + "]");
      if (const std::string* v = menuValue(section, "font", i, lang)) font = *v;
      if (const std::string* v = menuValue(section, "align", i, lang)) align = *v;
      if (const std::string* v = menuValue(section, "imagetint", i, lang)) imagetint = *v;
      if (const std::string* v = menuValue(section, "fontsize", i, lang)) fontsize = std::atoi(v->c_str());

      const std::string* id = menuValue(section, "id", i, lang);
      const std::string* type = menuValue(section, "type", i, lang);
      const std::string* function = menuValue(section, "function", i, lang);
      const std::string* image = menuValue(section, "image", i, lang);
      const std::string* textValue = menuValue(section, "text", i, lang);
      // The kind is chosen in order: an explicit type, then a function (button), then an image,
      // then a .fnt font (bitmaptext), and otherwise text.
      std::string kind = type ? *type
                              : function ? "button"
                              : image ? "image"
                              : font.find(".fnt") != std::string::npos ? "bitmaptext"
                                                                       : "text";
      // Ids are compared across the whole section, and only in the base language.
      if (std::string(lang).empty() && id) {
        if (!ids.insert(*id).second) out.push_back(it + ": id \"" + *id + "\" is used twice");
      }
      if (const std::string* track = menuValue(section, "track", i, lang); track && !isSafeName(*track))
        out.push_back(it + ": track \"" + *track + "\" is not [a-z0-9_]");
      if (const std::string* sample = menuValue(section, "sample", i, lang)) requireSample(*sample, it + " sample", out);
      if (menuValue(section, "auto_click", i, lang) && kind != "button")
        out.push_back(it + ": auto_click on an item that is no button clicks nothing");

      // What the item shows: built-in labels replace the text of the sound and variant toggles.
      std::string shown = textValue ? unescape(*textValue) : "";
      // A toggle button shows both built-in labels in turn, so its glyph check and width estimate
      // use both joined together.
      if (function && *function == "toggle_sound") {
        const std::string* on = value("localization", "sound_on", 0, lang);
        const std::string* off = value("localization", "sound_off", 0, lang);
        shown = (on ? *on : "") + (off ? *off : "");
      } else if (function && *function == "toggle_variant") {
        shown = "V: Alternative V: Original";
      }
      // Texts without Latin letters and toggle buttons, whose labels come from elsewhere, need no
      // translations.
      if (std::string(lang).empty() && textValue && hasLetter(*textValue) && !(function && startsWith(*function, "toggle_"))) {
        if (!raw(section, "text.de", i)) out.push_back(it + ": text \"" + *textValue + "\" has no German text.de");
        if (!raw(section, "text.zh", i)) out.push_back(it + ": text \"" + *textValue + "\" has no Chinese text.zh");
      }

      if (kind == "button") {
        if (function) {
          // Only a function that a handler accepts counts as a way out, and only the listed ones
          // close the popup or lead on.
          if (functionTaken(section, *function, out, queue) &&
              (*function == "close_menu" || *function == "game_over" || *function == "next_level" ||
               *function == "game_retry" || startsWith(*function, "menu,")))
            wayOut = true;
        } else {
          out.push_back(it + ": a button without a function");
        }
        if (font.find(".fnt") != std::string::npos) out.push_back(it + ": a button label needs a TrueType font");
        requireFont(font, it, out);
        if (!shown.empty()) requireGlyphs(font, shown, it, out);
        double w = 0, h = 0, sx = 1, sy = 1;
        if (image) {
          requireImage(*image, it + " image", out);
          // Splits off the file name and reads the scales after it. Example: "btn.png,2,1.5" gives
          // 2 and 1.5, "btn.png,2" gives 2 for both, and "btn.png" gives 1 for both.
          std::vector<double> nums;
          std::stringstream ss(*image);
          std::string part;
          std::getline(ss, part, ',');
          while (std::getline(ss, part, ',')) nums.push_back(std::atof(part.c_str()));
          double isx = nums.size() > 0 ? nums[0] : 1, isy = nums.size() > 1 ? nums[1] : isx;
          if (auto size = imageSize(*image)) {
            w = size->width * isx;
            h = size->height * isy;
          }
          for (const char* other : {"image_selected", "image_disabled"})
            if (const std::string* v = menuValue(section, other, i, lang)) requireImage(*v, it + " " + other, out);
        } else {
          // Without an image the label size is estimated from the font size. Example: fontsize 20
          // and 5 characters give 62 by 24 units.
          w = fontsize * 0.62 * utf8ToUtf32(shown).size();
          h = fontsize * 1.2;
        }
        if (const std::string* scale = menuValue(section, "scale", i, lang)) {
          sx = std::atof(scale->c_str());
          // "2,3" scales by 2 across and 3 up, and "2" by 2 both ways.
          sy = scale->find(',') != std::string::npos ? std::atof(scale->substr(scale->find(',') + 1).c_str()) : sx;
        }
        w *= sx;
        h *= sy;
        // The first letter of align sets the horizontal anchor (l = 0, r = 1, else centre) and the
        // second the vertical one (b = 0, t = 1, else middle). "cc" gives 0.5 and 0.5.
        const double ax = align.size() > 0 && align[0] == 'l' ? 0 : align.size() > 0 && align[0] == 'r' ? 1 : 0.5;
        const double ay = align.size() > 1 && align[1] == 'b' ? 0 : align.size() > 1 && align[1] == 't' ? 1 : 0.5;
        // Example: x = 40, w = 100, align "cc" gives left = -10. If top is at or above 852, the
        // button reaches within 8 units of the corner and is reported.
        const double left = x - ax * w, top = y + (1 - ay) * h;
        // Key presses arrive as touches at the window's top-left corner, the design area's (0, 860).
        if (w > 0 && left <= 8 && top >= 852)
          out.push_back(it + ": button covers the corner at view (0, 0) where key presses arrive");
      } else if (kind == "image") {
        if (!image)
          out.push_back(it + ": an image item without image makes no node");
        else
          requireImage(*image, it, out);
        // colourCount finds no valid hex colour in the tint, so the tint gives no colour.
        if (colourCount(imagetint) == 0) out.push_back(it + ": imagetint \"" + imagetint + "\" gives no colour");
      } else if (kind == "text" || kind == "input") {
        if (font.find(".fnt") != std::string::npos) out.push_back(it + ": a " + kind + " item needs a TrueType font");
        requireFont(font, it, out);
        if (!shown.empty()) requireGlyphs(font, shown, it, out);
      } else if (kind == "bitmaptext") {
        if (font.find(".fnt") == std::string::npos) out.push_back(it + ": bitmaptext needs a .fnt font");
        requireFont(font, it, out);
        if (!shown.empty()) requireGlyphs(font, shown, it, out);
      } else {
        out.push_back(it + ": unknown type \"" + kind + "\"");
      }
    }
  }
  // wayOut gathers buttons from every language, so one exit in any language is enough.
  if (popup && !wayOut) out.push_back(s + ": a popup needs a button that closes it or leaves the game");
}

// A highscore table goes by one name in each language: its scene names it as the button that opens it does.
void DataChecker::checkTableName(const std::string& section, int item, const std::string& table, Problems& out) const {
  // A missing table section is not reported here.
  if (!hasSection(table)) return;
  for (const char* lang : kLanguages) {
    const std::string* name = menuValue(section, "text", item, lang);
    if (!name || name->empty()) continue;
    bool named = false;
    // Looks for the button's text, in the same language, inside any item text of the table. The
    // first match ends the search.
    for (int i = 1; !named && menuValue(table, "pos", i, lang); ++i)
      if (const std::string* text = menuValue(table, "text", i, lang)) named = text->find(*name) != std::string::npos;
    if (!named)
      out.push_back("[" + table + "] calls its table otherwise than its button \"" + *name + "\" in [" + section +
                    "]" + (std::string(lang).empty() ? "" : " (" + std::string(lang) + ")"));
  }
}

// Checks every menu the game can open, then what the player can reach from menu_intro.
Problems DataChecker::menus() {
  Problems out;
  // The walk starts from the fixed menus and each game's HUD. functionTaken pushes more sections
  // while checkMenu runs.
  std::vector<std::string> queue(std::begin(kFixedMenus), std::end(kFixedMenus));
  for (const std::string& g : gameSections())
    if (const std::string* hud = raw(g, "menu", 0)) queue.push_back(*hud);
  while (!queue.empty()) {
    const std::string section = queue.back();
    queue.pop_back();
    // walked_ is not cleared, so each section is checked once here, and a later call skips all
    // sections already walked.
    if (!walked_.insert(section).second) continue;
    checkMenu(section, out, queue);
  }

  // Every mode must be reachable by a player: follow "menu," links from the first scene.
  std::set<std::string> seen, functions;
  // This second walk follows only "menu," links, so sections reached only through a game or a
  // highscore button do not add their functions.
  std::vector<std::string> todo{"menu_intro"};
  while (!todo.empty()) {
    const std::string section = todo.back();
    todo.pop_back();
    if (!seen.insert(section).second || !hasSection(section)) continue;
    for (int i = 1; menuValue(section, "pos", i, ""); ++i)
      if (const std::string* f = menuValue(section, "function", i, "")) {
        functions.insert(*f);
        if (startsWith(*f, "menu,")) todo.push_back(f->substr(5));
        if (startsWith(*f, "highscore,")) checkTableName(section, i, "menu_highscore_" + f->substr(10), out);
      }
  }
  bool trouble = false;
  // Some reachable "game," function must name a section that contains "trouble".
  for (const std::string& f : functions) trouble = trouble || (startsWith(f, "game,") && f.find("trouble") != std::string::npos);
  if (!trouble) out.push_back("no trouble game is reachable from [menu_intro]");
  // These functions must each appear on some reachable button.
  for (const char* f : {"game,game_orig", "game,game_zen", "choose_level", "highscore,normal", "highscore,zen",
                        "menu,menu_rules", "toggle_sound", "menu,menu_main", "exit", "toggle_variant",
                        "test_highscore", "test_highscore_entry", "run_test", "menu,popup_test"})
    if (!functions.count(f)) out.push_back(std::string("\"") + f + "\" is not reachable from [menu_intro]");
  return out;
}

// ------------------------------------------------------------------ text fit

Problems DataChecker::textFit() {
  Problems out;
  // Without a measure_ function, no text can be measured.
  if (!measure_) {
    out.push_back("no text measure to check the texts with");
    return out;
  }
  // Walks the menus first if no walk has happened yet. Problems from that walk are dropped here,
  // because menus() reports them.
  if (walked_.empty()) menus();
  for (const char* lang : kLanguages) {
    // Puts the store, with this language's suffix, in the program's global store for as long as
    // this language is checked, so readMenuSection reads these texts.
    const StoreSwap swap(store_, lang);
    const std::string suffix = std::string(lang).empty() ? "" : " (" + std::string(lang) + ")";
    auto panelsOf = [&](const MenuSectionSpec& spec) {
      std::vector<Box> panels;
      for (const MenuItemSpec& item : spec.items) {
        // Only unrotated images are panels. Mirrored scales count by their size.
        if (item.kind != MenuNodeKind::Image || item.rotation != 0) continue;
        const auto size = imageSize(item.imageFile);
        if (!size) continue;
        const Box box = boxAround(float(item.x), float(item.y), size->width * std::fabs(item.scaleX),
                                  size->height * std::fabs(item.scaleY), item.anchor);
        // An image at least as large as the design area both ways is a background and is left out.
        if (box.right - box.left < kDesignWidth || box.top - box.bottom < kDesignHeight) panels.push_back(box);
      }
      return panels;
    };
    // A text whose box must lie on the panel under its position, else within the design width.
    auto placed = [&](const std::string& where, const std::vector<Box>& panels, float x, float y, const Box& box) {
      // A text over a panel must keep kTextMargin from the panel's left and right edges. A text
      // over no panel only has to stay inside the design width.
      if (const Box* panel = panelUnder(panels, x, y)) {
        if (!panel->holds(box, kTextMargin))
          out.push_back(where + " runs over the edge of the panel it sits on (text " + units(box.left) + ".." +
                        units(box.right) + " x " + units(box.bottom) + ".." + units(box.top) + ", panel " +
                        units(panel->left) + ".." + units(panel->right) + " x " + units(panel->bottom) + ".." +
                        units(panel->top) + ")");
      } else if (box.left < 0 || box.right > kDesignWidth) {
        out.push_back(where + " is wider than the screen (" + units(box.left) + ".." + units(box.right) + ")");
      }
    };

    for (const std::string& section : walked_) {
      if (!hasSection(section)) continue;
      // Reads the section through the menu reader itself, so positions, anchors and styles come
      // out as the game computes them.
      const MenuSectionSpec spec = readMenuSection(MenuSectionReader(section), true);
      const std::vector<Box> panels = panelsOf(spec);
      for (const MenuItemSpec& item : spec.items) {
        const std::string it = "[" + section + "] item " + std::to_string(item.index) + suffix;
        std::vector<std::string> texts{item.text};
        // Toggle buttons are measured with each of their labels in turn, not with their item text.
        if (item.function == "toggle_sound")
          texts = {value("localization", "sound_on", 0, lang) ? *value("localization", "sound_on", 0, lang) : "",
                   value("localization", "sound_off", 0, lang) ? *value("localization", "sound_off", 0, lang) : ""};
        else if (item.function == "toggle_variant")
          texts = {variantLabel(true), variantLabel(false)};
        for (const std::string& text : texts) {
          if (text.empty()) continue;
          const std::string where = it + " \"" + text + "\"";
          const float sx = std::fabs(item.scaleX), sy = std::fabs(item.scaleY);
          if (item.kind == MenuNodeKind::Button) {
            const TextSize size = measure_(item.style.font, item.style.fontSize, text, 0);
            // A button without an image is checked only against the screen width, not against
            // panels.
            if (!item.hasImage) {
              placed(where, {}, float(item.x), float(item.y),
                     boxAround(float(item.x), float(item.y), size.width * sx, size.height * sy, item.anchor));
              continue;
            }
            const auto image = imageSize(item.imageFile);
            if (!image) continue;
            // Text room is the image's scaled width minus the margin on both sides. Example: a
            // 200-unit image at scale 1 leaves 184 units.
            const float room = image->width * item.imageScaleX - 2 * kTextMargin;
            if (size.width > room)
              out.push_back(where + " is wider than its button (" + units(size.width) + " of " + units(room) +
                            " units inside the edges)");
          } else if (item.kind == MenuNodeKind::Input) {
            const TextSize size = measure_(item.style.font, item.style.fontSize, text, 0);
            if (item.dimensions.width > 0 && size.width > item.dimensions.width)
              out.push_back(where + " is wider than its field (" + units(size.width) + " of " +
                            units(item.dimensions.width) + ")");
          } else if (item.kind == MenuNodeKind::Text) {
            // The width passed to measure_ is the wrap width. A box without a set width takes the
            // measured width instead.
            const TextSize size = measure_(item.style.font, item.style.fontSize, text, item.dimensions.width);
            const float width = item.dimensions.width > 0 ? item.dimensions.width : size.width;
            float height = size.height;
            if (item.dimensions.height > 0) {
              if (size.height > item.dimensions.height)
                out.push_back(where + " is taller than its box (" + units(size.height) + " of " +
                              units(item.dimensions.height) + ")");
              // A fixed box height is used for placing even when the text overflows it, which is
              // reported just above.
              height = item.dimensions.height;
            }
            placed(where, panels, float(item.x), float(item.y),
                   boxAround(float(item.x), float(item.y), width * sx, height * sy, item.anchor));
          }
        }
      }
    }

    // A filled bottle's text shows at (320, 480) in the game layer, where the won popup may open over it.
    std::vector<Box> wonPanels;
    // The panels of the won popup are read in this language, so the bottle texts are checked
    // against that popup's panels.
    if (hasSection("popup_level_won")) wonPanels = panelsOf(readMenuSection(MenuSectionReader("popup_level_won"), true));
    for (const std::string& g : gameSections()) {
      const std::string* font = value(g, "bottle_full_font", 0, lang);
      const std::string* size = value(g, "bottle_full_font_size", 0, lang);
      if (!font || !size) continue;
      // Checks the bottle texts numbered 1 to 10, skipping missing or empty ones.
      for (int t = 1; t <= 10; ++t) {
        const std::string* text = value(g, "bottle_full_text", t, lang);
        if (!text || text->empty()) continue;
        const TextSize measured = measure_(*font, parseIniInt(size->c_str()), *text, 0);
        placed("[" + g + "] bottle_full_text(" + std::to_string(t) + ")" + suffix + " \"" + *text + "\"", wonPanels,
               320, 480, boxAround(320, 480, measured.width, measured.height, {0.5f, 0.5f}));
      }
    }

    // The volume label and its shadow, centred at (316, 484) and (320, 480) in the label font at its widest
    // percentage, over whatever scene is showing.
    {
      const std::string* format = value("localization", "volume", 0, lang);
      char text[200];
      // Formats the label with 100, its widest percentage. Without a localization value the fixed
      // format is used.
      formatOneNumber(text, sizeof text, format ? format->c_str() : "Volume: %d%%", 100);
      const TextSize measured =
          measure_(ScaledScene::VolumeLayer::kLabelFont, ScaledScene::VolumeLayer::kLabelFontSize, text, 0);
      // The label and its shadow are each checked only against the screen width.
      for (const auto& [x, y] : {std::pair{316.0f, 484.0f}, std::pair{320.0f, 480.0f}})
        placed(std::string("[localization] volume") + suffix + " \"" + text + "\"", {}, x, y,
               boxAround(x, y, measured.width, measured.height, {0.5f, 0.5f}));
    }
  }
  return out;
}

// ------------------------------------------------------------------ games

std::set<std::string> DataChecker::gameSections() const {
  // Collects every "game,X" value of any key starting with "function", in any section. Values
  // whose game starts with "level" are left out. A name may be collected whose section does not
  // exist.
  std::set<std::string> games;
  for (const auto& [section, entries] : store_.sections)
    for (const auto& [key, v] : entries)
      if (startsWith(key.name, "function") && startsWith(v, "game,") && !startsWith(v.substr(5), "level"))
        games.insert(v.substr(5));
  return games;
}

std::vector<std::string> DataChecker::gameBricks(const std::string& game) const {
  std::vector<std::string> bricks;
  // Bricks are read in order until the first chance(t) that is missing or parses to 0. Example:
  // chance(1) = 5 and chance(2) = 0 give one brick.
  for (int t = 1; t <= 10; ++t) {
    const std::string* chance = raw(game, "chance", t);
    if (!chance || parseIniInt(chance->c_str()) == 0) break;
    const std::string* brick = raw(game, "brick", t);
    // A missing brick name is kept as "", so the list index plus 1 still matches the tag t.
    bricks.push_back(brick ? *brick : "");
  }
  return bricks;
}

Problems DataChecker::games() {
  Problems out;
  std::vector<std::string> bottleGames, troubleGames;
  for (const std::string& g : gameSections()) {
    if (!hasSection(g)) {
      out.push_back("game [" + g + "] is missing");
      continue;
    }
    (g.find("trouble") != std::string::npos ? troubleGames : bottleGames).push_back(g);
  }
  // Returns the first game whose bricks lack the brick, or "" when all have it or the list is
  // empty.
  auto inAll = [&](const std::vector<std::string>& games, const std::string& brick) {
    for (const std::string& g : games) {
      const std::vector<std::string> bricks = gameBricks(g);
      if (std::find(bricks.begin(), bricks.end(), brick) == bricks.end()) return g;
    }
    return std::string();
  };
  std::set<std::string> checkedBricks;
  bool anyBomb = false;
  for (const std::string& g : gameSections()) {
    if (!hasSection(g)) continue;
    const std::string s = "[" + g + "]";
    const bool trouble = g.find("trouble") != std::string::npos;
    const std::vector<std::string> bricks = gameBricks(g);
    if (bricks.empty()) out.push_back(s + ": no brick with a positive chance");
    const std::string* hud = raw(g, "menu", 0);
    const std::set<std::string> hudIds = hud ? menuIds(*hud) : std::set<std::string>();
    if (hud && !hasSection(*hud)) out.push_back(s + ": no HUD section [" + *hud + "]");
    // A missing bricks_to_complete reads as 0.
    const int toComplete = raw(g, "bricks_to_complete", 0) ? parseIniInt(raw(g, "bricks_to_complete", 0)->c_str()) : 0;
    for (size_t t = 0; t < bricks.size(); ++t) {
      const std::string& b = bricks[t];
      const std::string bs = s + " brick(" + std::to_string(t + 1) + ") [" + b + "]";
      if (!hasSection(b)) {
        out.push_back(bs + " is missing");
        continue;
      }
      static const std::regex stoneLook("brick([0-9]|1[0-5])|brick_hidden");
      // The names of puzzle stone looks, brick0 to brick15 and brick_hidden, are reported when
      // used as game bricks.
      if (std::regex_match(b, stoneLook))
        out.push_back(bs + ": the name belongs to a puzzle stone look");
      const std::string* function = raw(b, "function", 0);
      // Bomb, joker and empty bricks have no quota of their own.
      const bool normal = !function || (*function != "bomb_3x3" && *function != "joker" && *function != "empty");
      anyBomb = anyBomb || (function && *function == "bomb_3x3");
      // Quota checks apply only in bottle games with a positive bricks_to_complete, and they run
      // for every game that uses the brick.
      if (normal && toComplete > 0 && !trouble) {
        const int tag = int(t) + 1;
        if (!raw(g, "goal_x", tag) || parseIniInt(raw(g, "goal_x", tag)->c_str()) == 0)
          out.push_back(bs + ": goal_x(" + std::to_string(tag) + ") is 0, so its quota never falls");
        const std::string* goal = raw(b, "particle_goal", 0);
        if (!goal)
          out.push_back(bs + ": no particle_goal(0), so its quota never falls");
        else
          requireParticle(*goal, "[" + b + "] particle_goal(0)", number(raw(b, "particle_goal_duration", 0), 1.0), out);
      }
      // The brick's own files are checked only the first time the brick appears in any game.
      if (!checkedBricks.insert(b).second) continue;
      if (const std::string* img = raw(b, "image", 0))
        requireImage(*img, "[" + b + "] image", out);
      else
        out.push_back("[" + b + "] has no image");
      if (const std::string* sample = raw(b, "sample", 0)) requireSample(*sample, "[" + b + "] sample", out);
      // Particles are read from index 0 up to the first missing index.
      for (int k = 0; const std::string* p = raw(b, "particle", k); ++k) requireParticle(*p, "[" + b + "] particle", 0, out);
      for (int k = 0; const std::string* p = raw(b, "particle_goal", k); ++k)
        requireParticle(*p, "[" + b + "] particle_goal", number(raw(b, "particle_goal_duration", k), 1.0), out);
    }
    if (hud) {
      if (trouble && !hudIds.count("score")) out.push_back(s + ": its HUD [" + *hud + "] needs an item \"score\"");
      if (!trouble) {
        for (const std::string& id : hudIds)
          if (toComplete == 0 && startsWith(id, "progressbar"))
            out.push_back(s + ": HUD item \"" + id + "\" divides by a zero quota (no bricks_to_complete)");
        if (toComplete == 0 && hudIds.count("level"))
          out.push_back(s + ": HUD has \"level\", which files its scores in h-normal instead of h-zen");
        if (toComplete > 0 && !hudIds.count("level"))
          out.push_back(s + ": HUD has no \"level\", which files its scores in h-zen");
        if (!hudIds.count("level") && menuIds("menu_highscore_zen").count("level0"))
          out.push_back("[menu_highscore_zen] shows a level column, but " + s + " plays no levels");
      }
    }
    // Every brick that could be cleared wobbles as a hint: soon after each move, much of the board is moving.
    if (!trouble && number(raw(g, "hint_delay", 0), 3) < kCalmHintDelay)
      out.push_back(s + ": hint_delay " + std::to_string(number(raw(g, "hint_delay", 0), 3)) +
                    " s sets every clearable brick wobbling (at least " + std::to_string(int(kCalmHintDelay)) +
                    " s, and never always)");
    if (trouble) {
      // The trouble game reads its drop delay at index 1.
      if (!raw(g, "drop_delay", 1) || std::atof(raw(g, "drop_delay", 1)->c_str()) <= 0)
        out.push_back(s + ": drop_delay(1) must be above 0, else a brick drops every frame");
    } else {
      if (const std::string* sound = raw(g, "bottle_full_sound", 0)) requireSample(*sound, s + " bottle_full_sound", out);
      if (const std::string* font = raw(g, "bottle_full_font", 0)) requireFont(*font, s + " bottle_full_font", out);
      for (int t = 1; t <= 10; ++t)
        if (const std::string* text = raw(g, "bottle_full_text", t)) {
          for (const char* lang : kLanguages) {
            // shown is never null here, because value falls back to the base key that was found
            // just above.
            const std::string* shown = value(g, "bottle_full_text", t, lang);
            const std::string* font = value(g, "bottle_full_font", 0, lang);
            if (font && fileExists_[*font]) requireGlyphs(*font, *shown, s + " bottle_full_text" + lang, out);
          }
          // A text with letters needs both its .de and its .zh form at the same index.
          if (hasLetter(*text) && (!raw(g, "bottle_full_text.de", t) || !raw(g, "bottle_full_text.zh", t)))
            out.push_back(s + ": bottle_full_text(" + std::to_string(t) + ") lacks its .de or .zh text");
        }
    }
  }
  if (anyBomb) {
    if (const std::string* p = raw("brick_bomb", "particle", 0))
      requireParticle(*p, "[brick_bomb] particle", 0, out);
    else
      out.push_back("[brick_bomb] particle is missing (the blast effect)");
  }

  // Hit combos and the bonus bricks they drop; bottle games read the "type" form, the trouble game "pattern".
  std::set<std::string> bonuses;
  // readers are the games that read this combo's form. kill_all must name a brick in each of them.
  auto checkBonus = [&](const std::string& hs, const std::string& bonus, const std::vector<std::string>& readers) {
    if (!hasSection(bonus)) {
      out.push_back(hs + ": bonus [" + bonus + "] is missing");
      return;
    }
    if (const std::string* kill = raw(bonus, "kill_all", 0)) {
      const std::string lacking = inAll(readers, *kill);
      if (!lacking.empty()) out.push_back("[" + bonus + "] kill_all " + *kill + " is no brick of [" + lacking + "]");
    } else if (const std::string* effect = raw(bonus, "effect", 0); !effect || (*effect != "kill_h" && *effect != "kill_v")) {
      out.push_back("[" + bonus + "] needs kill_all or effect kill_h / kill_v");
    }
    // The bonus's own files are checked only the first time the bonus appears.
    if (!bonuses.insert(bonus).second) return;
    if (const std::string* img = raw(bonus, "image", 0))
      requireImage(*img, "[" + bonus + "] image", out);
    else
      out.push_back("[" + bonus + "] has no image");
    if (const std::string* sample = raw(bonus, "sample_appear", 0)) requireSample(*sample, "[" + bonus + "] sample_appear", out);
    for (int k = 0; const std::string* p = raw(bonus, "particle", k); ++k) requireParticle(*p, "[" + bonus + "] particle", 0, out);
  };
  // Combos are numbered from hitcombo0 and end at the first one that has neither type(1) nor
  // pattern(1).
  for (int n = 0;; ++n) {
    const std::string hs = "hitcombo" + std::to_string(n);
    const bool bottleForm = raw(hs, "type", 1) != nullptr;
    const bool troubleForm = raw(hs, "pattern", 1) != nullptr;
    if (!bottleForm && !troubleForm) break;
    std::vector<std::string> readers;
    if (bottleForm && !bottleGames.empty()) readers.insert(readers.end(), bottleGames.begin(), bottleGames.end());
    if (troubleForm && !troubleGames.empty()) readers.insert(readers.end(), troubleGames.begin(), troubleGames.end());
    for (int k = 1; const std::string* type = raw(hs, "type", k); ++k) {
      // Each type must be a brick of every bottle game, whatever the combo's form.
      const std::string lacking = inAll(bottleGames, *type);
      if (!lacking.empty()) out.push_back("[" + hs + "] type(" + std::to_string(k) + ") " + *type + " is no brick of [" + lacking + "]");
      if (!raw(hs, "count", k) || parseIniInt(raw(hs, "count", k)->c_str()) <= 0)
        out.push_back("[" + hs + "] count(" + std::to_string(k) + ") must be above 0");
    }
    if (troubleForm) {
      int xs = 0;
      bool run = false;
      std::vector<std::string> rows;
      // Pattern rows are read from index 1 until the first missing row.
      for (int j = 1; const std::string* row = raw(hs, "pattern", j); ++j) rows.push_back(*row);
      for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
          if (rows[r][c] != 'X') continue;
          ++xs;
          auto at = [&](size_t rr, size_t cc) { return rr < rows.size() && cc < rows[rr].size() && rows[rr][cc] == 'X'; };
          // A run is three X cells in a row, across or down, with no diagonals. Example: rows "XX"
          // and "X" have three X cells but no run.
          run = run || (at(r, c + 1) && at(r, c + 2)) || (at(r + 1, c) && at(r + 2, c));
        }
      if (!run || xs < 3) out.push_back("[" + hs + "] pattern has no straight run of three, so it can never be hit");
    }
    if (!raw(hs, "bonus", 1)) out.push_back("[" + hs + "] has no bonus(1)");
    for (int k = 1; const std::string* bonus = raw(hs, "bonus", k); ++k) checkBonus("[" + hs + "]", *bonus, readers);
  }

  // The first point bonus is compared against a very large value, so its brick count always
  // passes.
  int previous = 1 << 30;
  for (int n = 0;; ++n) {
    const std::string pb = "pointbonus" + std::to_string(n);
    const std::string* img = raw(pb, "image", 0);
    if (!img) break;
    requireImage(*img, "[" + pb + "] image", out);
    // A missing bricks reads as 0. After that, every later point bonus must also have 0 or fewer.
    const int bricks = raw(pb, "bricks", 0) ? parseIniInt(raw(pb, "bricks", 0)->c_str()) : 0;
    if (bricks > previous) out.push_back("[" + pb + "] bricks must not exceed the previous point bonus's");
    previous = bricks;
    for (const char* key : {"sample", "sample_appear"})
      if (const std::string* sample = raw(pb, key, 0)) requireSample(*sample, "[" + pb + "] " + key, out);
    for (int k = 0; const std::string* p = raw(pb, "particle", k); ++k) requireParticle(*p, "[" + pb + "] particle", 0, out);
  }
  requireFont("playtime_40.fnt", "floating points", out);
  // Glyphs are checked only when the font file was found.
  if (fileExists_["playtime_40.fnt"]) requireGlyphs("playtime_40.fnt", "0123456789", "floating points", out);
  return out;
}

// ------------------------------------------------------------------ puzzle

Problems DataChecker::puzzle() {
  Problems out;
  auto look = [&](const std::string& section) {
    if (const std::string* img = raw(section, "image", 0))
      requireImage(*img, "[" + section + "] image", out);
    else
      out.push_back("[" + section + "] image is missing");
  };
  // Looks brick0 to brick15 need images, except brick8.
  for (int k = 0; k <= 15; ++k)
    if (k != 8) look("brick" + std::to_string(k));
  for (const char* s : {"brick_hidden", "overlay_h", "overlay_v", "overlay_hv", "wall_here"}) look(s);
  // Every connection mask from 1 to 15 needs its conn_ section image.
  for (int m = 1; m <= 15; ++m) look(connSection(m));
  if (const std::string* font = raw("misc", "move_limit_font", 0)) {
    // The font must be a .fnt file and must have every digit.
    if (font->find(".fnt") == std::string::npos) out.push_back("[misc] move_limit_font must be a .fnt file");
    requireFont(*font, "[misc] move_limit_font", out);
    requireGlyphs(*font, "0123456789", "[misc] move_limit_font", out);
  } else {
    out.push_back("[misc] move_limit_font is missing");
  }
  for (int k = 0; k <= 15; ++k) {
    if (const std::string* img = raw("misc", "edit_change_tile_image", k))
      requireImage(*img, "[misc] edit_change_tile_image(" + std::to_string(k) + ")", out);
    else
      out.push_back("[misc] edit_change_tile_image(" + std::to_string(k) + ") is missing");
  }

  // Counts the levels that run without a gap from level1. Example: level1 to level12 and level14
  // give 12, and level14 is then reported below.
  int last = 0;
  while (hasSection("level" + std::to_string(last + 1))) ++last;
  if (last < 10) out.push_back("only " + std::to_string(last) + " puzzle levels (level1 on); at least 10 are shipped");
  for (const auto& [section, entries] : store_.sections) {
    std::smatch m;
    static const std::regex levelName("level([0-9]+)");
    if (!std::regex_match(section, m, levelName)) continue;
    // A level number with a leading zero, such as "level01", or beyond the unbroken run is
    // reported as unreachable.
    if (m[1].str()[0] == '0' || std::atoi(m[1].str().c_str()) > last)
      out.push_back("[" + section + "] is not reached by \"next_level\" from level1");
  }
  // A board row of 8 cells: single non-blank characters separated by one space each.
  static const std::regex cells(R"(\S( \S){7})");
  // A limit row of 8 two-character cells, each either "." and any non-blank character, or a digit
  // or "-" followed by a digit, such as "05" or "-3".
  static const std::regex limits(R"((\.\S|[-0-9][0-9]){8})");
  for (int n = 1; n <= last; ++n) {
    const std::string lv = "level" + std::to_string(n);
    const std::string s = "[" + lv + "]";
    for (const char* key : {"type", "conn", "move", "wall", "limit"}) {
      // type rows are always required. The other boards are checked only when their row 0 exists.
      const bool required = std::string(key) == "type";
      const bool present = raw(lv, key, 0) != nullptr;
      if (!required && !present) continue;
      // Each board has rows 0 to 8, and every missing or malformed row is reported.
      for (int k = 0; k < 9; ++k) {
        const std::string* row = raw(lv, key, k);
        if (!row) {
          out.push_back(s + " " + key + "(" + std::to_string(k) + ") is missing");
          continue;
        }
        if (!std::regex_match(*row, std::string(key) == "limit" ? limits : cells))
          out.push_back(s + " " + key + "(" + std::to_string(k) + ") \"" + *row + "\" is not a board row");
      }
    }
    bool stones = false;
    for (int k = 0; k < 9; ++k)
      if (const std::string* row = raw(lv, "type", k))
        for (char c : *row) stones = stones || (c != ' ' && c != '.' && c != '#' && std::string("01234567ABCDEF").find(c) != std::string::npos);
    if (!stones) out.push_back(s + " has no stone to clear");
    // connect is checked only when present and must parse to at least 1.
    if (const std::string* connect = raw(lv, "connect", 0); connect && parseIniInt(connect->c_str()) < 1)
      out.push_back(s + " connect must be at least 1");
  }
  return out;
}

}  // namespace data_check
