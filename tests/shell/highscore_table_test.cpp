// Highscore table files and the "username" file on a real data folder under a per-test XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "menu/highscore_table.h"
#include "tests/foundation/test_support.h"

namespace {

using test_support::ScopedEnv;
using test_support::TempDir;

// Little-endian 32-bit word, low byte first: 258 becomes the bytes 02 01 00 00.
std::string word(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// One record: the name NUL-padded, or cut, to a 16-byte field, then level and score as words, 24
// bytes in all.
std::string record(const std::string& name, int32_t level, int32_t score) {
  std::string s = name;
  s.resize(16, '\0');
  return s + word(static_cast<uint32_t>(level)) + word(static_cast<uint32_t>(score));
}

std::vector<int32_t> scores(const HighscoreTable& table) {
  std::vector<int32_t> out;
  for (const auto& e : table) out.push_back(e.score);
  return out;
}

// Each name is "p" plus the score, so entries with different scores can be told apart by name.
HighscoreTable tableOfScores(std::vector<int32_t> values) {
  HighscoreTable table;
  for (int32_t v : values) table.push_back(makeHighscoreEntry("p" + std::to_string(v), 1, v));
  return table;
}

// Points XDG_DATA_HOME at a temporary folder so getDataFolder resolves inside it. root_ is
// declared before xdg_ so that it exists when xdg_ reads its path and is removed only after xdg_
// has restored the variable.
class HighscoreFiles : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return getDataFolder() + name; }
  TempDir root_;
  ScopedEnv xdg_{"XDG_DATA_HOME", root_.path()};
};

TEST_F(HighscoreFiles, TableFileHasTheDocumentedBytes) {
  HighscoreTable table{makeHighscoreEntry("Anna", 3, 1500), makeHighscoreEntry("Bo", 1, -2)};
  ASSERT_TRUE(writeHighscoreTable("h-test", table));
  const auto bytes = test_support::readFile(file("h-test"));
  ASSERT_TRUE(bytes);
  // The file is a version word of 1, a count word and the records; -2 is written in two's
  // complement through the uint32_t cast.
  EXPECT_EQ(*bytes, word(1) + word(2) + record("Anna", 3, 1500) + record("Bo", 1, -2));
  const HighscoreTable back = readHighscoreTable("h-test");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_STREQ(back[0].name, "Anna");
  EXPECT_EQ(back[0].level, 3);
  EXPECT_EQ(back[1].score, -2);
  ASSERT_TRUE(writeHighscoreTable("h-test", {}));
  // An empty table still writes the header, with a count of 0.
  EXPECT_EQ(*test_support::readFile(file("h-test")), word(1) + word(0));
}

TEST_F(HighscoreFiles, MissingTableIsEmpty) { EXPECT_TRUE(readHighscoreTable("h-normal").empty()); }

struct DamagedCase {
  const char* what;
  std::string bytes;
  std::vector<int32_t> scores;
};

// Lets gtest name each parameter by its description.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class DamagedTable : public HighscoreFiles, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTable, ReadsOnlyWholeRecords) {
  test_support::writeFile(file("h-test"), GetParam().bytes);
  EXPECT_EQ(scores(readHighscoreTable("h-test")), GetParam().scores) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTable,
    ::testing::Values(
        DamagedCase{"empty", "", {}}, DamagedCase{"version only", word(1), {}},
        DamagedCase{"header cut", word(1) + "\x02\x00", {}},
        DamagedCase{"any version, count 0", word(0xDEADBEEF) + word(0) + record("x", 1, 5), {}},
        DamagedCase{"count beyond the records", word(1) + word(0xFFFFFFFF) + record("a", 1, 7) + record("b", 1, 6), {7, 6}},
        DamagedCase{"last record cut", word(1) + word(3) + record("a", 1, 7) + record("b", 1, 6).substr(0, 20), {7}},
        DamagedCase{"garbage", std::string("\xff\xfe garbage, not a table at all", 30), {}}));

TEST_F(HighscoreFiles, HugeFileReadsAtMostTheCap) {
  std::string bytes = word(1) + word(5000);
  // 5000 records are both claimed and present, yet reading stops at kMaxHighscoreEntries.
  for (int i = 0; i < 5000; ++i) bytes += record("n", 1, 5000 - i);
  test_support::writeFile(file("h-test"), bytes);
  EXPECT_EQ(readHighscoreTable("h-test").size(), kMaxHighscoreEntries);
}

TEST_F(HighscoreFiles, NamesWithoutTerminatorEndWithinTheirField) {
  // Sixteen 'N's fill the name field with no terminator; reading keeps 15 of them so the name ends
  // within its field.
  std::string bytes = word(1) + word(1) + std::string(16, 'N') + word(2) + word(9);
  test_support::writeFile(file("h-test"), bytes);
  const HighscoreTable table = readHighscoreTable("h-test");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(std::string(table[0].name), std::string(15, 'N'));
}

TEST_F(HighscoreFiles, UnusableFolderWritesNothing) {
  // XDG_DATA_HOME names a plain file, so no data folder can exist there: both writes fail and the
  // read finds nothing.
  ScopedEnv elsewhere("XDG_DATA_HOME", root_ / "plain-file");
  test_support::writeFile(root_ / "plain-file", "not a folder");
  EXPECT_FALSE(writeHighscoreTable("h-test", tableOfScores({5})));
  EXPECT_FALSE(writeUsername("Anna"));
  EXPECT_TRUE(readHighscoreTable("h-test").empty());
}

// A stored table of nine entries that the next entry must not lose, in states that hold even for root (which
// reads a mode-000 file all the same; there that case checks that the entry joins the table).
struct StoredTableCase {
  const char* what;
  void (*make)(const std::string& path, const std::string& table);
  // -1 means reads do not fail.
  off_t readFailsAt = -1;  // reads of the table fail (EIO) from this byte on
};
void PrintTo(const StoredTableCase& c, std::ostream* os) { *os << c.what; }

class StoredTable : public HighscoreFiles, public ::testing::WithParamInterface<StoredTableCase> {};

// Either the old table was read, so the new entry joins it and ten ordered scores are stored, or
// only the new entry is stored and the nine old entries survive in a ".unreadable" copy.
TEST_P(StoredTable, IsNeverLostToTheNextEntry) {
  const std::string nine = encodeHighscoreTable(tableOfScores({900, 800, 700, 600, 500, 400, 300, 200, 100}));
  GetParam().make(file("h-normal"), nine);

  HighscoreTable table;
  if (GetParam().readFailsAt >= 0) {
    // While the guard lives, reads of the table fail with EIO from the given byte on.
    test_support::ScopedReadFailure failure(GetParam().readFailsAt, EIO);
    table = readHighscoreTable("h-normal");
  } else {
    table = readHighscoreTable("h-normal");
  }
  insertHighscore(table, makeHighscoreEntry("New", 2, 650));
  ASSERT_TRUE(writeHighscoreTable("h-normal", table));

  const std::vector<int32_t> stored = scores(readHighscoreTable("h-normal"));
  if (stored.size() == 10) {
    EXPECT_EQ(stored, (std::vector<int32_t>{900, 800, 700, 650, 600, 500, 400, 300, 200, 100}));
    return;
  }
  EXPECT_EQ(stored, std::vector<int32_t>{650});
  std::string kept;
  // The copy is a file, or, where the table was a folder, the table file inside the renamed
  // folder.
  for (const char* name : {"h-normal.unreadable", "h-normal.unreadable/h-normal"})
    if (auto bytes = test_support::readFile(file(name))) kept = *bytes;
  // Only the prefix is compared because the 17 MiB case keeps its padding after the nine entries.
  EXPECT_EQ(kept.substr(0, nine.size()), nine) << "the nine entries are gone";
}

INSTANTIATE_TEST_SUITE_P(
    States, StoredTable,
    ::testing::Values(
        StoredTableCase{"mode 000",
                        [](const std::string& path, const std::string& table) {
                          test_support::writeFile(path, table);
                          ::chmod(path.c_str(), 0);
                        }},
        StoredTableCase{"17 MiB",
                        [](const std::string& path, const std::string& table) {
                          test_support::writeFile(path, table);
                          // 17 << 20 is 17 MiB; the file is padded past the table with zero bytes.
                          std::filesystem::resize_file(path, 17 << 20);
                        }},
        StoredTableCase{"a folder holding the table",
                        [](const std::string& path, const std::string& table) {
                          std::filesystem::create_directory(path);
                          test_support::writeFile(path + "/h-normal", table);
                        }},
        StoredTableCase{"a read failing after three entries", &test_support::writeFile, 8 + 3 * 24}));

TEST(HighscoreInsert, KeepsOrderAndTenEntries) {
  struct Case {
    std::vector<int32_t> before;
    int32_t score;
    bool enters;
    std::vector<int32_t> after;
  };
  // 99 is below the last entry and does not enter. 100 ties it and enters before the old 100,
  // which falls out, so the scores read as before. 1500 pushes out 100, and in a table that is not
  // full even -5 enters.
  const std::vector<int32_t> full{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
  const Case cases[] = {
      {{}, 50, true, {50}},
      {full, 99, false, {}},
      {full, 100, true, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
      {full, 1500, true, {1500, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
      {{300, 200, 100}, 250, true, {300, 250, 200, 100}},
      {{300, 200, 100}, -5, true, {300, 200, 100, -5}},
      // Above ten: one entry less per stored score, and no full-table test.
      {{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0, true, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    HighscoreTable table = tableOfScores(c.before);
    EXPECT_EQ(scoreEntersTable(table, c.score), c.enters) << c.score;
    if (!c.enters) continue;
    insertHighscore(table, makeHighscoreEntry("new", 2, c.score));
    EXPECT_EQ(scores(table), c.after) << c.score;
  }
}

TEST(HighscoreInsert, EqualScoreGoesBeforeTheOlderOne) {
  HighscoreTable table = tableOfScores({300, 200, 100});
  // The new 200 goes in front of the stored 200, so an equal score ranks the newer entry higher.
  insertHighscore(table, makeHighscoreEntry("new", 2, 200));
  ASSERT_EQ(table.size(), 4u);
  EXPECT_STREQ(table[1].name, "new");
  EXPECT_STREQ(table[2].name, "p200");
}

TEST(HighscoreEntryName, CutsAtFifteenBytesOnAWholeCharacter) {
  struct Case {
    std::string name;
    std::string kept;
  };
  // Names are cut to 15 bytes without splitting a character, and an embedded NUL ends the name
  // early.
  const Case cases[] = {
      {"Anna", "Anna"},
      {std::string(20, 'a'), std::string(15, 'a')},
      {std::string(15, 'b'), std::string(15, 'b')},
      // 14 bytes and a two-byte character: the character would be split, so it goes.
      {std::string(14, 'c') + "\xc3\xa4", std::string(14, 'c')},
      // Five three-byte characters fill exactly 15 bytes; a sixth does not fit.
      {"\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f",
       "\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f"},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    const HighscoreEntry entry = makeHighscoreEntry(c.name, 1, 1);
    EXPECT_EQ(std::string(entry.name), c.kept);
    // Every byte after the kept name, to the end of the field, is NUL.
    for (std::size_t i = c.kept.size(); i < sizeof entry.name; ++i) EXPECT_EQ(entry.name[i], '\0');
  }
}

TEST(HighscoreShownName, InvalidUtf8ShowsAsReplacementsCutLikeAStoredName) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"Anna", "Anna"},
      {"M\xC3\xBCller", "M\xC3\xBCller"},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD"},
      {std::string(15, '\xFF'), r + r + r + r + r},
      {"ab\xE4\xB8", "ab" + r + r},
      {"abcdefghijklm\xC3", "abcdefghijklm"},
      {"\xC0\xAF" "etc/passwd", r + r + "etc/passw"},
  };
  for (const Case& c : cases) {
    HighscoreEntry entry{};
    std::memcpy(entry.name, c.stored.data(), c.stored.size());
    EXPECT_EQ(shownHighscoreName(entry), c.shown) << c.stored;
  }
  HighscoreEntry unterminated;
  std::memset(unterminated.name, 'N', sizeof unterminated.name);
  // A field of 16 'N's with no NUL shows its first 15.
  EXPECT_EQ(shownHighscoreName(unterminated), std::string(15, 'N'));
}

TEST_F(HighscoreFiles, UsernameIsTheTextAndOneNul) {
  ASSERT_TRUE(writeUsername("Lotta Ö"));
  // The name's 8 bytes plus one NUL make 9 bytes in the file.
  EXPECT_EQ(*test_support::readFile(file("username")), std::string("Lotta Ö\0", 9));
  std::string name;
  ASSERT_TRUE(readUsername(name));
  EXPECT_EQ(name, "Lotta Ö");
}

TEST_F(HighscoreFiles, UsernameReadsUpToNulAndAtMostNinetyNineBytes) {
  struct Case {
    std::string bytes;
    std::string name;
  };
  // Reading stops at the first NUL or after 99 bytes: 10 KiB of 'k' gives 99. 98 bytes followed by
  // a two-byte character would be cut in mid-character at 99, so the whole character goes.
  const Case cases[] = {
      {std::string(20, 'z') + '\0', std::string(20, 'z')},
      {std::string("short"), "short"},  // no NUL, shorter than the buffer
      {std::string(10 * 1024, 'k'), std::string(99, 'k')},
      {std::string("a\0b", 3), "a"},
      {std::string(98, 'u') + "\xc3\xa4", std::string(98, 'u')},
      {"", ""},
  };
  for (const Case& c : cases) {
    test_support::writeFile(file("username"), c.bytes);
    std::string name = "stale";
    EXPECT_TRUE(readUsername(name));
    EXPECT_EQ(name, c.name);
  }
  std::filesystem::remove(file("username"));
  std::string name = "stale";
  // Without the file, readUsername returns false and empties the string.
  EXPECT_FALSE(readUsername(name));
  EXPECT_EQ(name, "");
}

}  // namespace
