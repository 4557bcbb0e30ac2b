// The game.ini format, the include loader and the lookups.
#include "app/ini_store.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/platform/CCFileUtils.h"
#include "resource_fixture.h"

namespace {

using test_support::BoxRecorder;
using test_support::TempDir;
using test_support::ZipBuilder;

// The store as text, one "[section] name#index=value" line per entry, in store order.
std::string dump(const IniStore& store) {
  // Sections and their keys print in store iteration order, and the expected strings rely on it.
  // For example, "[] a" comes before "[s] b", and "p#1" before "p#5" before "q#0".
  std::string out;
  for (const auto& [section, entries] : store.sections)
    for (const auto& [key, value] : entries)
      out += "[" + section + "] " + key.name + "#" + std::to_string(key.index) + "=" + value + "\n";
  return out;
}

// Parses into a fresh store, so no section or index carries over from another case.
std::string parse(const std::string& text) {
  IniStore store;
  parseIni(text.data(), text.size(), store);
  return dump(store);
}

// what labels the case; expected is the dump of the parsed store.
struct ParseCase {
  const char* what;
  std::string input;
  std::string expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class ParseIni : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIni, StoresTheEntriesOfTheText) {
  EXPECT_EQ(parse(GetParam().input), GetParam().expected) << GetParam().what;
}

// A 2500-byte line: with the 1999-byte limit, "k=" uses 2 bytes and 1997 'x' remain in the value.
const std::string kLong2500 = "k=" + std::string(2498, 'x');
// A 1 MB line is cut the same way to 1997 value bytes, and the next line is still parsed.
const std::string kLong1M = "k=" + std::string(1 << 20, 'y');

// The explicit length 18 keeps the NUL inside the string: "[s]\n" (4) + "a=1" (3) + NUL (1) +
// "junk=2" (6) + "\n" (1) + "b=2" (3). The NUL ends the line, so "junk=2" is dropped. Other cases:
// a BOM is skipped only at file start, section names keep 49 characters, ';' starts a comment only
// after a blank, and the first '=' outranks ':'.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseIni,
    ::testing::Values(
        ParseCase{"empty data", "", ""},
        ParseCase{"only line ends and comments", "\n\r\n; a=1\n# b=2\n   \n", ""},
        ParseCase{"entries before any header belong to the empty section", "a=1\n[s]\nb=2\n",
                  "[] a#0=1\n[s] b#0=2\n"},
        ParseCase{"BOM at the start of the file is skipped", "\xEF\xBB\xBF[s]\na=1\n", "[s] a#0=1\n"},
        ParseCase{"BOM on a later line stays part of the text", "[s]\n\xEF\xBB\xBF" "a=1\n",
                  "[s] \xEF\xBB\xBF" "a#0=1\n"},
        ParseCase{"CRLF gives the same entries as LF", "[s]\r\na = 1\r\nb=2\r\n", "[s] a#0=1\n[s] b#0=2\n"},
        ParseCase{"last line without a line end", "[s]\na=1\nb=2", "[s] a#0=1\n[s] b#0=2\n"},
        ParseCase{"a 2500-byte line keeps its first 1999 bytes", "[s]\n" + kLong2500 + "\nz=1\n",
                  "[s] k#0=" + std::string(1997, 'x') + "\n[s] z#0=1\n"},
        ParseCase{"a 1 MB line keeps its first 1999 bytes", "[s]\n" + kLong1M + "\nz=1",
                  "[s] k#0=" + std::string(1997, 'y') + "\n[s] z#0=1\n"},
        ParseCase{"a 60-character section name keeps 49", "[" + std::string(60, 'S') + "]\na=1\n",
                  "[" + std::string(49, 'S') + "] a#0=1\n"},
        ParseCase{"inner blanks of a section name stay", "[my section]\na=1\n", "[my section] a#0=1\n"},
        ParseCase{"header with a trailing comment opens the section", "[s] ; note\na=1\n", "[s] a#0=1\n"},
        ParseCase{"header whose ']' follows a comment is ignored", "[t]\n[s ;x]\na=1\n", "[t] a#0=1\n"},
        ParseCase{"header without ']' is ignored", "[t]\n[s\na=1\n", "[t] a#0=1\n"},
        ParseCase{"a header without entries leaves no section", "[empty]\n[s]\na=1\n", "[s] a#0=1\n"},
        ParseCase{"':' separates, blanks trimmed", "[s]\n  a  :  b  \n", "[s] a#0=b\n"},
        ParseCase{"the first '=' wins over ':' in the name", "[s]\na:b=c\n", "[s] a:b#0=c\n"},
        ParseCase{"':' stays in a value after '='", "[s]\na=b:c\n", "[s] a#0=b:c\n"},
        ParseCase{"inline comment after a blank ends the value", "[s]\na=1 ; two\n", "[s] a#0=1\n"},
        ParseCase{"';' glued to the value is kept", "[s]\na=1;2 ;x\n", "[s] a#0=1;2\n"},
        ParseCase{"value that starts with ';' is kept whole", "[s]\na=  ;x y\n", "[s] a#0=;x y\n"},
        ParseCase{"separator after a comment start is not found", "[s]\na ;x=1\nb=2\n", "[s] b#0=2\n"},
        ParseCase{"line without separator is ignored", "[s]\njunk\nb=2\n", "[s] b#0=2\n"},
        ParseCase{"empty name and empty value", "[s]\n=v\nk=\n", "[s] #0=v\n[s] k#0=\n"},
        ParseCase{"UTF-8 passes through, trailing tabs go", "[s]\nt=Gr\xC3\xBC\xC3\x9F" "e \t\n",
                  "[s] t#0=Gr\xC3\xBC\xC3\x9F" "e\n"},
        ParseCase{"a NUL byte ends its line", std::string("[s]\na=1\0junk=2\nb=2", 18),
                  "[s] a#0=1\n[s] b#0=2\n"},
        ParseCase{"later value of the same key replaces the earlier", "[s]\na=1\na=2\n", "[s] a#0=2\n"}));

// A running index starts at 0 for each section and after each plain key. "(+)" adds 1 and "(+K)"
// adds K + 1: a(3) then a(+2) gives 3 + 2 + 1 = 6. Explicit and derived indices clamp to the int32
// range rather than wrapping.
INSTANTIATE_TEST_SUITE_P(
    Indices, ParseIni,
    ::testing::Values(
        ParseCase{"(+) counts up from 0", "[s]\npos(+)=a\npos(+)=b\npos(+)=c\n",
                  "[s] pos#1=a\n[s] pos#2=b\n[s] pos#3=c\n"},
        ParseCase{"() repeats the previous index", "[s]\npos(+)=a\ntext()=t\n", "[s] pos#1=a\n[s] text#1=t\n"},
        ParseCase{"(+K) adds K + 1", "[s]\na(3)=x\na(+2)=y\n", "[s] a#3=x\n[s] a#6=y\n"},
        ParseCase{"blank before '(' is not part of the name", "[s]\nbrick (1)=x\n", "[s] brick#1=x\n"},
        ParseCase{"suffix stays in the name", "[s]\nbottle_full_text.de(1)=y\n", "[s] bottle_full_text.de#1=y\n"},
        ParseCase{"a plain key resets the count", "[s]\np(5)=a\nq=b\np(+)=c\n", "[s] p#1=c\n[s] p#5=a\n[s] q#0=b\n"},
        ParseCase{"a new section resets the count", "[a]\nx(7)=1\n[b]\ny(+)=2\n", "[a] x#7=1\n[b] y#1=2\n"},
        ParseCase{"a non-number index is 0", "[s]\na(abc)=x\n", "[s] a#0=x\n"},
        ParseCase{"text after the index is ignored", "[s]\na(7)tail=x\n", "[s] a#7=x\n"},
        ParseCase{"a name that starts with '(' has the empty name", "[s]\n(3)=x\n", "[s] #3=x\n"},
        ParseCase{"negative index", "[s]\na(-5)=x\n", "[s] a#-5=x\n"},
        ParseCase{"huge index saturates", "[s]\na(99999999999999999999)=x\n", "[s] a#2147483647=x\n"},
        ParseCase{"huge negative index saturates", "[s]\na(-99999999999)=x\n", "[s] a#-2147483648=x\n"},
        ParseCase{"(+) at the top saturates instead of wrapping", "[s]\na(2147483647)=x\nb(+)=y\n",
                  "[s] a#2147483647=x\n[s] b#2147483647=y\n"},
        ParseCase{"(+K) with a huge K saturates", "[s]\na(5)=x\nb(+99999999999)=y\n",
                  "[s] a#5=x\n[s] b#2147483647=y\n"}));

// text is passed to parseIniInt; expected is the clamped result.
struct IntCase {
  const char* text;
  int32_t expected;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseIniInt : public ::testing::TestWithParam<IntCase> {};

// Leading blanks and a sign are accepted, and digits stop at the first other character.
TEST_P(ParseIniInt, ReadsLikeASaturatingAtoi) { EXPECT_EQ(parseIniInt(GetParam().text), GetParam().expected); }

// "- 5" gives 0 because the sign must touch a digit. "3.9" stops at the dot. Values past int32
// clamp to 2147483647 or -2147483648.
INSTANTIATE_TEST_SUITE_P(Numbers, ParseIniInt,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"  -17", -17}, IntCase{"+8", 8},
                                           IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"- 5", 0}, IntCase{"3.9", 3},
                                           IntCase{"2147483648", 2147483647},
                                           IntCase{"-2147483649", -2147483647 - 1},
                                           IntCase{"123456789012345678901234567890", 2147483647}));

// Every test that touches the program's store gets a fixture archive and its own working folder.
using IniFiles = test_support::ResourceTest;

// game.ini names a.ini and b.ini, and a.ini names itself, game.ini and c.ini. Each file loads
// once, in the order game, a, b, c, so k ends as "b". No [load_ini] entries remain after loading,
// and nothing raises a box.
TEST_F(IniFiles, IncludesLoadBreadthFirstOnceEachAndOverrideEarlierFiles) {
  archive(ZipBuilder()
              .add("game.ini", "[load_ini]\nf1=a.ini\nf2=b.ini\n[s]\nk=game\nonly_game=1\n")
              .add("a.ini", "[load_ini]\nagain=a.ini\nroot=game.ini\nnext=c.ini\n[s]\nk=a\n")
              .add("b.ini", "[s]\nk=b\n")
              .add("c.ini", "[s]\nc=1\n"));
  IniStore store;
  BoxRecorder boxes;
  loadGameIni(store);
  EXPECT_EQ(dump(store), "[s] c#0=1\n[s] k#0=b\n[s] only_game#0=1\n");
  EXPECT_TRUE(boxes.boxes.empty());
}

// The missing include raises one box naming it, and the rest of game.ini still loads.
TEST_F(IniFiles, MissingIncludeShowsOneNotificationAndTheRestLoads) {
  archive(ZipBuilder().add("game.ini", "[load_ini]\nx=missing.ini\n[s]\nk=1\n"));
  IniStore store;
  BoxRecorder boxes;
  loadGameIni(store);
  EXPECT_EQ(dump(store), "[s] k#0=1\n");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "Notification");
  EXPECT_EQ(boxes.boxes[0].text, "Get data from file(missing.ini) failed!");
}

// a.ini and b.ini include each other; each loads once and the load ends.
TEST_F(IniFiles, IncludeCycleEnds) {
  archive(ZipBuilder()
              .add("game.ini", "[load_ini]\nx=a.ini\n")
              .add("a.ini", "[load_ini]\nx=b.ini\n[s]\na=1\n")
              .add("b.ini", "[load_ini]\nx=a.ini\n[s]\nb=1\n"));
  IniStore store;
  loadGameIni(store);
  EXPECT_EQ(dump(store), "[s] a#0=1\n[s] b#0=1\n");
}

// game.ini and l1 through l30 make 31 files. The test passes by finishing; afterwards it checks
// only that no load_ini section is left.
TEST_F(IniFiles, DiamondIncludesStopAtTheLoadCap) {
  // Each level names the next one twice: without a cap the loads double per level (2^30).
  ZipBuilder zip;
  zip.add("game.ini", "[load_ini]\na=l1.ini\nb=l1.ini\n");
  for (int level = 1; level < 30; ++level)
    zip.add("l" + std::to_string(level) + ".ini",
            "[load_ini]\na=l" + std::to_string(level + 1) + ".ini\nb=l" + std::to_string(level + 1) + ".ini\n");
  zip.add("l30.ini", "[s]\nbottom=1\n");
  archive(zip);
  IniStore store;
  loadGameIni(store);
  EXPECT_EQ(store.sections.count("load_ini"), 0u);
}

// Entries added before loadGameIni are gone afterwards.
TEST_F(IniFiles, ReloadEmptiesTheStoreFirst) {
  archive(ZipBuilder().add("game.ini", "[s]\nk=1\n"));
  IniStore store;
  store.addEntry("old", "gone", "1");
  loadGameIni(store);
  EXPECT_EQ(dump(store), "[s] k#0=1\n");
}

// loadIniFile adds to what is already in the store. The missing "level8" raises no box. Popup
// notices are on again after the silent read.
TEST_F(IniFiles, LoadIniFileAddsToTheStoreAndIsSilentWhenMissing) {
  archive(ZipBuilder().add("game.ini", "[s]\nk=1\n"));
  loose("level7", "[level7]\nmax_time=60\n");
  IniStore store;
  store.addEntry("s", "k", "1");
  BoxRecorder boxes;
  loadIniFile("level7", store);
  loadIniFile("level8", store);
  EXPECT_EQ(dump(store), "[level7] max_time#0=60\n[s] k#0=1\n");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(files()->isPopupNotify());
}

// two.ini starts in the empty section with count 0, so y(+) becomes "[] y#1". Without the reset it
// would land in [a] at index 6.
TEST_F(IniFiles, ALooseFileStartsWithAFreshSectionAndCount) {
  loose("one.ini", "[a]\nx(5)=1\n");
  loose("two.ini", "y(+)=2\n");
  IniStore store;
  loadIniFile("one.ini", store);
  loadIniFile("two.ini", store);
  EXPECT_EQ(dump(store), "[] y#1=2\n[a] x#5=1\n");
}

// expected is the string getIniValue should return for "text" at index 2.
struct LookupCase {
  const char* what;
  const char* suffix;
  std::vector<std::pair<const char*, const char*>> entries;  // name, value in section "s" at index 2
  const char* expected;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }

class GetIniValue : public IniFiles, public ::testing::WithParamInterface<LookupCase> {};

// Works on the program's shared store, so the test clears it and sets the suffix first. beginFile
// starts entries with a fresh section and count, as a file load would. Each name gets "(2)" so it
// lands at index 2, the index looked up.
TEST_P(GetIniValue, PrefersWin32AndLanguageForms) {
  IniStore& store = getIniStore();
  store.sections.clear();
  store.languageSuffix = GetParam().suffix;
  store.beginFile();
  for (const auto& [name, value] : GetParam().entries) store.addEntry("s", (std::string(name) + "(2)").c_str(), value);
  EXPECT_STREQ(getIniValue("s", "text", 2, "default"), GetParam().expected) << GetParam().what;
}

// Order of preference: name.win32 + suffix, then name + suffix, then name.win32, then the plain
// name. A suffix other than the current one is never used. An absent key gives the default.
INSTANTIATE_TEST_SUITE_P(
    Order, GetIniValue,
    ::testing::Values(
        LookupCase{"plain key", ".de", {{"text", "plain"}}, "plain"},
        LookupCase{"language beats plain", ".de", {{"text", "plain"}, {"text.de", "de"}}, "de"},
        LookupCase{"other language ignored", ".de", {{"text", "plain"}, {"text.zh", "zh"}}, "plain"},
        LookupCase{"win32 beats plain", "", {{"text", "plain"}, {"text.win32", "w"}}, "w"},
        LookupCase{"language beats win32", ".en", {{"text.win32", "w"}, {"text.en", "en"}}, "en"},
        LookupCase{"win32 + language beats all", ".en",
                   {{"text", "p"}, {"text.win32", "w"}, {"text.en", "en"}, {"text.win32.en", "we"}}, "we"},
        LookupCase{"no language: suffixed keys unused", "", {{"text", "plain"}, {"text.de", "de"}}, "plain"},
        LookupCase{"absent key gives the default", ".de", {{"other", "x"}}, "default"}));

// An absent section, or a present name at another index, gives the default. getIniInt parses like
// parseIniInt: "12abc" gives 12 and "abc" gives 0. Only a missing key gives the default -1.
TEST_F(IniFiles, LookupsOfAbsentSectionsIndicesAndNumbers) {
  IniStore& store = getIniStore();
  store.sections.clear();
  store.languageSuffix.clear();
  store.beginFile();
  store.addEntry("s", "n", "12abc");
  store.addEntry("s", "letters", "abc");
  store.addEntry("s", "i(1)", "one");
  EXPECT_STREQ(getIniValue("nope", "n", 0, "d"), "d");
  EXPECT_STREQ(getIniValue("s", "i", 0, "d"), "d");
  EXPECT_STREQ(getIniValue("s", "i", 1, "d"), "one");
  EXPECT_EQ(getIniInt("s", "n", 0, -1), 12);
  EXPECT_EQ(getIniInt("s", "letters", 0, -1), 0);
  EXPECT_EQ(getIniInt("s", "missing", 0, -1), -1);
}

// nullptr stands for a variable that is not set.
struct LanguageCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* suffix;
};
// Unset variables print as "(unset)", so each case shows all three values in order.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  auto show = [](const char* v) { return v ? std::string(v) : std::string("(unset)"); };
  *os << show(c.lcAll) << "/" << show(c.lcMessages) << "/" << show(c.lang);
}

class LanguageSuffix : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageSuffix, ComesFromTheLocaleVariables) {
  // A null field maps to std::nullopt, the form passed to ScopedEnv for a variable left unset.
  auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
  test_support::ScopedEnv all("LC_ALL", opt(GetParam().lcAll));
  test_support::ScopedEnv messages("LC_MESSAGES", opt(GetParam().lcMessages));
  test_support::ScopedEnv lang("LANG", opt(GetParam().lang));
  EXPECT_EQ(systemLanguageSuffix(), GetParam().suffix);
}

// LC_ALL beats LC_MESSAGES, which beats LANG, and empty values are skipped: "", "", "DE" gives
// ".de". Only de, zh and en give a suffix, and the letters before '_' must be exactly those two
// ("dea_XX" gives none). Letter case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageSuffix,
    ::testing::Values(LanguageCase{nullptr, nullptr, "de_DE.UTF-8", ".de"},
                      LanguageCase{nullptr, nullptr, "zh_CN.UTF-8", ".zh"},
                      LanguageCase{nullptr, nullptr, "en_GB", ".en"},
                      LanguageCase{nullptr, nullptr, "fr_FR.UTF-8", ""},
                      LanguageCase{nullptr, nullptr, "C", ""},
                      LanguageCase{nullptr, nullptr, nullptr, ""},
                      LanguageCase{nullptr, nullptr, "dea_XX", ""},
                      LanguageCase{nullptr, "de_AT", "en_US", ".de"},
                      LanguageCase{"zh_TW", "de_AT", "en_US", ".zh"},
                      LanguageCase{"", "", "DE", ".de"}));

}  // namespace
