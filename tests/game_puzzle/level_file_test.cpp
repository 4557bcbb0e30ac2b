// Level files: the text the editor writes, what reading it back gives, and bad or foreign input.
#include <gtest/gtest.h>

#include "game/level_file.h"
#include "puzzle_fixture.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

// The fixture supplies dataPath, root_ and addToStore for the level files below.
class LevelFile : public puzzle_test::DataFolderTest {};

// Sets every option away from its default, places stones in both corners and in the middle with
// unusual marks and limits, adds a fixed square and a mark on an empty square, and fills the
// colour tables with j and 15-j. That way each kind of file row has something to write.
LevelData fullLevel() {
  LevelData level;
  level.maxTime = 120;
  level.maxMoves = 25;
  level.glue = 2;
  level.connect = 4;
  level.numVisible = 12;
  level.useWalls = true;
  auto& a = level.cells[0][0];
  // Row 0 is the bottom row, which the file writes with index 8. Connections 10 are written in hex
  // as 'a' in conn(8) column 0, and horizontal-only movement is written as '-'.
  a.kind = 0, a.connections = 10, a.moveLimit = 5, a.canMoveH = true, a.canMoveV = false, a.wall = true;
  auto& b = level.cells[7][8];
  b.kind = 15, b.connections = 15, b.moveLimit = kUnlimitedMoves, b.canMoveH = false, b.canMoveV = true;
  auto& c = level.cells[3][4];
  // A limit of 99 in row 4 lands in limit(4), whose columns are two characters wide, so column 3
  // reads "99" after six dots.
  c.kind = 7, c.connections = 11, c.moveLimit = 99, c.canMoveH = false, c.canMoveV = false, c.wall = true;
  auto& d = level.cells[4][4];
  d.kind = kKindFixed, d.wall = true;
  level.cells[5][2].kind = 12;
  level.cells[1][1].wall = true;  // a mark on an empty square
  for (int j = 0; j < kChangingKinds; ++j) level.black[j] = j, level.white[j] = 15 - j;
  return level;
}

// Empty and fixed cells keep only their kind and wall mark through a file with "conn", "move" and "limit" rows.
LevelData withEmptyCellsAsRead(LevelData level) {
  for (auto& column : level.cells)
    for (LevelCell& cell : column)
      if (!isStoneKind(cell.kind)) cell = LevelCell{cell.kind, 0, kUnlimitedMoves, false, false, cell.wall};
  return level;
}

// A mostly default level is written with only the non-default max_moves, plus connect, which
// appears every time. Type rows run from index 8, the bottom row, down to 0, the top row, which is
// why the fixed square at row 8 shows in type(0). One limit forces all limit rows: '..' for a
// non-stone, "03" for 3 and "-1" for unlimited. No conn or move rows appear because all stones
// keep those at their defaults. A blank line closes the section.
TEST_F(LevelFile, WritesTheKeysRowsAndTablesInOrder) {
  LevelData level;
  level.maxMoves = 4;
  level.cells[1][0].kind = 0;
  level.cells[2][0].kind = 0;
  level.cells[1][0].moveLimit = 3;
  level.cells[3][8].kind = kKindFixed;
  EXPECT_EQ(formatLevelFile(level, "level1"),
            "[level1]\n"
            "max_moves=4\n"
            "connect=3\n"
            "type(8)= . 0 0 . . . . .\n"
            "type(7)= . . . . . . . .\n"
            "type(6)= . . . . . . . .\n"
            "type(5)= . . . . . . . .\n"
            "type(4)= . . . . . . . .\n"
            "type(3)= . . . . . . . .\n"
            "type(2)= . . . . . . . .\n"
            "type(1)= . . . . . . . .\n"
            "type(0)= . . . # . . . .\n"
            "limit(8)=..03-1..........\n"
            "limit(7)=................\n"
            "limit(6)=................\n"
            "limit(5)=................\n"
            "limit(4)=................\n"
            "limit(3)=................\n"
            "limit(2)=................\n"
            "limit(1)=................\n"
            "limit(0)=................\n"
            "\n");
}

// The saved text must use plain '\n' line ends. Apart from the non-stone fields that
// withEmptyCellsAsRead resets, it must read back equal to the level saved.
TEST_F(LevelFile, SavedLevelReadsBackTheSame) {
  const LevelData level = fullLevel();
  ASSERT_TRUE(saveLevelFile(level, "level12"));
  const std::string text = readFile(dataPath("level12")).value_or("");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("conn(8)= a . . . . . . .\n"), std::string::npos) << text;
  EXPECT_NE(text.find("conn(0)= . . . . . . . f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("move(8)= - . . . . . . .\n"), std::string::npos) << text;
  EXPECT_NE(text.find("move(0)= . . . . . . . |\n"), std::string::npos) << text;
  EXPECT_NE(text.find("limit(4)=......99........\n"), std::string::npos) << text;
  // Colour entries come as black(j) then white(j), and the table ends with the section's blank
  // line. Index 5 holds 5 and 15-5=10 from fullLevel.
  EXPECT_NE(text.find("black(5)=5\nwhite(5)=10\n\n"), std::string::npos) << text;
  EXPECT_EQ(loadLevelFile("level12"), withEmptyCellsAsRead(level));
}

TEST_F(LevelFile, EmptyAndFixedCellsReadBackAtTheirDefaults) {
  LevelData level = fullLevel();
  level.cells[2][2] = LevelCell{kKindEmpty, 5, 7, false, true, false};
  level.cells[2][3] = LevelCell{kKindFixed, 9, 2, true, false, true};
  ASSERT_TRUE(saveLevelFile(level, "level3"));
  const LevelData back = loadLevelFile("level3");
  // The empty square's connections 5, limit 7 and vertical flag are all lost. The fixed square
  // keeps only its kind and its wall mark.
  EXPECT_EQ(back.cells[2][2], (LevelCell{kKindEmpty, 0, kUnlimitedMoves, false, false, false}));
  EXPECT_EQ(back.cells[2][3], (LevelCell{kKindFixed, 0, kUnlimitedMoves, false, false, true}));
}

// The default level leaves out each listed key and row family. The glue value, equal to connect
// here, also reads back as 3 with no glue key written.
TEST_F(LevelFile, DefaultsAreLeftOutAndReadBack) {
  LevelData level;
  level.maxTime = 1000;  // not kept: the reader gives 999
  level.glue = 3;
  level.connect = 3;
  level.cells[0][0].kind = 2;
  const std::string text = formatLevelFile(level, "level4");
  for (const char* absent : {"max_time", "max_moves", "glue", "num_visible", "conn(", "move(", "limit(", "wall(",
                             "black(", "white("})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  ASSERT_TRUE(saveLevelFile(level, "level4"));
  const LevelData back = loadLevelFile("level4");
  EXPECT_EQ(back.maxTime, 999);
  EXPECT_EQ(back.glue, 3);
  EXPECT_EQ(back.cells[0][0].moveLimit, kUnlimitedMoves);
  EXPECT_FALSE(back.useWalls);
}

TEST_F(LevelFile, MissingFileIsAnEmptyLevel) {
  const LevelData level = loadLevelFile("level77");
  LevelData expected;
  for (auto& column : expected.cells)
    for (LevelCell& cell : column) cell.wall = true;  // the default wall rows, unused without "wall"(0)
  // Apart from the wall flags, a name with neither a data file nor a store section reads as a
  // default-constructed level.
  EXPECT_EQ(level, expected);
}

// The text goes under a "[level5]" header. Column and row are board coordinates, with row 0 at the
// bottom.
struct ReadCase {
  const char* what;
  const char* text;  // section [level5]
  int column, row;
  LevelCell expected;
  bool useWalls;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReadCell : public puzzle_test::DataFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCell, DecodesRowsAndTheirDefaults) {
  // Each case overwrites the same file, so no case sees an earlier case's rows.
  writeFile(dataPath("level5"), std::string("[level5]\n") + GetParam().text);
  const LevelData level = loadLevelFile("level5");
  EXPECT_EQ(level.cells[GetParam().column][GetParam().row], GetParam().expected);
  EXPECT_EQ(level.useWalls, GetParam().useWalls);
}

// Each case pins one decoding rule. In "type(8)=3 ... A", the hex 'A' at column 7 of the bottom
// row reads as kind 10. In "-105", the first two characters "-1" are column 0 and give unlimited.
// A wall row that is present but short leaves the missing columns unmarked, while a wall row that
// is absent altogether leaves its squares marked. useWalls turns on only when wall(0) is present.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadCell,
    ::testing::Values(
        ReadCase{"bottom row is index 8", "type(8)=3 . . . . . . A\n", 7, 0, {10, 0, -1, true, true, true}, false},
        ReadCase{"top row is index 0", "type(0)=. 5 . . . . . .\n", 1, 8, {5, 0, -1, true, true, true}, false},
        ReadCase{"unknown characters are empty", "type(8)=8 9 a x . . . .\n", 2, 0, {8, 0, -1, true, true, true},
                 false},
        ReadCase{"uppercase hex mark", "type(8)=0\nconn(8)=C\n", 0, 0, {0, 12, -1, true, true, true}, false},
        ReadCase{"move characters", "type(8)=0 0 0 0\nmove(8)=+ - | .\n", 2, 0, {0, 0, -1, false, true, true},
                 false},
        ReadCase{"horizontal only", "type(8)=0 0 0 0\nmove(8)=+ - | .\n", 1, 0, {0, 0, -1, true, false, true},
                 false},
        ReadCase{"no direction", "type(8)=0 0 0 0\nmove(8)=+ - | .\n", 3, 0, {0, 0, -1, false, false, true},
                 false},
        ReadCase{"limit columns have two characters", "type(8)=0 0\nlimit(8)=..07\n", 1, 0,
                 {0, 0, 7, true, true, true}, false},
        ReadCase{"limit -1 is unlimited", "type(8)=0 0\nlimit(8)=-105\n", 0, 0, {0, 0, -1, true, true, true},
                 false},
        ReadCase{"short rows take the cell defaults", "type(8)=0 0 0\nconn(8)=1\nmove(8)=.\nlimit(8)=0\n"
                 "wall(0)=#\nwall(8)=#\n", 2, 0, {0, 0, -1, true, true, false}, true},
        ReadCase{"wall rows without index 0 leave walls off", "wall(8)=# .\n", 1, 0, {8, 0, -1, true, true, false},
                 false},
        ReadCase{"absent wall rows default to marked", "wall(8)=. .\n", 0, 5, {8, 0, -1, true, true, true},
                 false}));

// Colour values outside 0..15, or past the int range, read as 0 rather than being clamped to the
// nearest end.
TEST_F(LevelFile, ColourTableOutsideTheAlphabetReadsAsZero) {
  writeFile(dataPath("level6"), "[level6]\nblack(0)=16\nwhite(0)=-1\nblack(1)=15\nwhite(5)=99999999999\n");
  const LevelData level = loadLevelFile("level6");
  EXPECT_EQ(level.black[0], 0);
  EXPECT_EQ(level.white[0], 0);
  EXPECT_EQ(level.black[1], 15);
  EXPECT_EQ(level.white[5], 0);
}

// field points at the LevelData number the case checks, so one case table covers every option key.
struct NumberCase {
  const char* text;  // section [level8]
  int LevelData::*field;
  int expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text; }

class HostileNumber : public puzzle_test::DataFolderTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(HostileNumber, ReadsAsTheNearestValueTheEditorWrites) {
  writeFile(dataPath("level8"), std::string("[level8]\n") + GetParam().text);
  EXPECT_EQ(loadLevelFile("level8").*GetParam().field, GetParam().expected);
}

// Ranges as read: max_time and max_moves 0..999, connect 1..72, num_visible 0..99. Glue runs from
// 1 up to connect, so glue=9 with connect=4 gives 4. With connect=-7 read as 1, glue can only be
// 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, HostileNumber,
    ::testing::Values(NumberCase{"max_time=2147483647", &LevelData::maxTime, 999},
                      NumberCase{"max_time=20000000", &LevelData::maxTime, 999},
                      NumberCase{"max_time=-1", &LevelData::maxTime, 0},
                      NumberCase{"max_time=998", &LevelData::maxTime, 998},
                      NumberCase{"max_moves=-2147483648", &LevelData::maxMoves, 0},
                      NumberCase{"max_moves=0", &LevelData::maxMoves, 0},
                      NumberCase{"max_moves=1000", &LevelData::maxMoves, 999},
                      NumberCase{"connect=-7", &LevelData::connect, 1},
                      NumberCase{"connect=0", &LevelData::connect, 1},
                      NumberCase{"connect=73", &LevelData::connect, 72},
                      NumberCase{"connect=4\nglue=-7", &LevelData::glue, 1},
                      NumberCase{"connect=4\nglue=9", &LevelData::glue, 4},
                      NumberCase{"connect=-7", &LevelData::glue, 1},
                      NumberCase{"connect=5\nglue=2", &LevelData::glue, 2},
                      NumberCase{"num_visible=-3", &LevelData::numVisible, 0},
                      NumberCase{"num_visible=100000", &LevelData::numVisible, 99}));

// "-9-2-100" splits into the two-character columns "-9", "-2", "-1" and "00". Any limit below -1
// reads as unlimited, and "00" reads as 0.
TEST_F(LevelFile, MoveLimitsBelowUnlimitedReadAsUnlimited) {
  writeFile(dataPath("level8"), "[level8]\ntype(8)=0 0 0 0\nlimit(8)=-9-2-100\n");
  const LevelData level = loadLevelFile("level8");
  for (int column = 0; column < 3; ++column) EXPECT_EQ(level.cells[column][0].moveLimit, kUnlimitedMoves) << column;
  EXPECT_EQ(level.cells[3][0].moveLimit, 0);
}

// The second save writes no max_time line, since 999 is the default. If the earlier read's section
// were merged rather than replaced, 30 would come back.
TEST_F(LevelFile, SavingReplacesWhatAnEarlierReadLeftInTheStore) {
  LevelData level;
  level.maxTime = 30;
  level.cells[0][0].kind = 1;
  ASSERT_TRUE(saveLevelFile(level, "level9"));
  ASSERT_EQ(loadLevelFile("level9").maxTime, 30);
  level.maxTime = 999;
  ASSERT_TRUE(saveLevelFile(level, "level9"));
  EXPECT_EQ(loadLevelFile("level9").maxTime, 999);
}

// addToStore puts in a section the way game.ini would. A file of the same name then replaces that
// whole section: max_moves falls back to 999 and the shipped stone at column 1 is gone, not
// merged.
TEST_F(LevelFile, LevelsFromGameIniAreUsedWithoutAFileAndReplacedByOne) {
  addToStore("[level2]\nmax_moves=9\ntype(8)=. 0 . . 0 . 1 .\n");
  const LevelData shipped = loadLevelFile("level2");
  EXPECT_EQ(shipped.maxMoves, 9);
  EXPECT_EQ(shipped.cells[1][0].kind, 0);

  writeFile(dataPath("level2"), "[level2]\nconnect=3\ntype(8)=. . 4 . . . . .\n");
  const LevelData edited = loadLevelFile("level2");
  EXPECT_EQ(edited.maxMoves, 999);
  EXPECT_EQ(edited.cells[1][0].kind, kKindEmpty);
  EXPECT_EQ(edited.cells[2][0].kind, 4);
}

// A valid name is "level" followed by one to three digits and nothing else. A bad or null name is
// refused by saveLevelFile. loadLevelFile does not read "../escaped" outside the data folder and
// gives the default max_moves of 999.
TEST_F(LevelFile, OnlyLevelNamesBecomeFiles) {
  for (const char* good : {"level0", "level07", "level999"}) EXPECT_TRUE(isLevelFileName(good)) << good;
  for (const char* bad : {"level", "level1000", "levels", "level1/", "../level1", "level-1", "Level1", "level 1",
                          "level1\n", ""})
    EXPECT_FALSE(isLevelFileName(bad)) << bad;

  LevelData level;
  EXPECT_FALSE(saveLevelFile(level, "../level1"));
  EXPECT_FALSE(saveLevelFile(level, nullptr));
  writeFile(root_ / "escaped", "[escaped]\nmax_moves=3\n");
  EXPECT_EQ(loadLevelFile("../escaped").maxMoves, 999);
}

TEST_F(LevelFile, FileSectionsOtherThanTheLevelStillReachTheStore) {
  // Level files share the program's one store, as game.ini's own levels do.
  writeFile(dataPath("level8"), "[level8]\nconnect=5\n[other]\nkey=value\n");
  EXPECT_EQ(loadLevelFile("level8").connect, 5);
  EXPECT_STREQ(getIniValue("other", "key", 0, "none"), "value");
}

}  // namespace
