// The connection search in both variants: which stones form a group, from where.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/puzzle_board.h"
#include "puzzle_fixture.h"

namespace {

using puzzle_test::boardOf;

// One board, a start square and the group size expected in each variant. The kinds and marks
// strings go through boardOf, so a case reads like the board it builds.
struct GroupCase {
  const char* what;
  std::vector<std::string> kinds;
  std::vector<std::string> marks;
  int column, row;
  int alternativeSize;  // g_variantToggle set
  int originalSize;     // g_variantToggle clear
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.what; }

class GroupSize : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupSize, InBothVariants) {
  const GroupCase& c = GetParam();
  const PuzzleBoard board = boardOf(c.kinds, c.marks);
  ConnectionSearch search;
  // The fourth argument picks the variant. True is checked against alternativeSize and false
  // against originalSize, following the field comments. One ConnectionSearch serves both calls, so
  // a second search on the same object must not carry anything over from the first.
  EXPECT_EQ(search.groupSizeAt(board, c.column, c.row, true), c.alternativeSize) << "alternative";
  EXPECT_EQ(search.groupSizeAt(board, c.column, c.row, false), c.originalSize) << "original";
}

// Marks: 1 up, 2 down, 4 left, 8 right. Rows are listed top first and fill the bottom of the board.
INSTANTIATE_TEST_SUITE_P(
    Boards, GroupSize,
    ::testing::Values(
        GroupCase{"empty square", {"........"}, {}, 0, 0, 0, 0},
        GroupCase{"fixed stone", {"##......"}, {}, 0, 0, 0, 0},
        GroupCase{"lone stone", {"0.0....."}, {}, 0, 0, 1, 1},
        GroupCase{"other kinds never join", {"01......"}, {}, 0, 0, 1, 1},
        GroupCase{"fixed stones do not carry a group", {"0#0....."}, {}, 0, 0, 1, 1},
        GroupCase{"facing marks join", {"00......"}, {"84......"}, 0, 0, 2, 2},
        GroupCase{"one-sided marks do not", {"00......"}, {"81......"}, 0, 0, 1, 1},
        GroupCase{"marked stone reaches an unmarked neighbour through its bit", {"00......"}, {"8.......", }, 0, 0,
                  2, 2},
        GroupCase{"unmarked start, marked neighbour without the facing bit", {"00......"}, {".1......"}, 0, 0, 1, 2},
        GroupCase{"unmarked column: no sideways link when entered vertically",
                  {"0.......", "00......", "0......."}, {}, 0, 0, 4, 3},
        GroupCase{"plus from an arm", {".0......", "000.....", ".0......"}, {}, 0, 1, 5, 3},
        GroupCase{"plus from the centre", {".0......", "000.....", ".0......"}, {}, 1, 1, 5, 5},
        GroupCase{"corner without a mark", {"0.......", "00......"}, {}, 1, 0, 3, 2},
        GroupCase{"corner turned by a mark", {"0.......", "00......"}, {"........", "9......."}, 1, 0, 3, 3},
        GroupCase{"right edge does not wrap into the next row", {"0.......", ".......0"}, {"........", ".......8"},
                  7, 0, 1, 1},
        GroupCase{"top row's up mark leads nowhere", {"0.......", "0.......", "0.......", "0.......", "0.......",
                                                      "0.......", "0.......", "0.......", "0......."},
                  {"3.......", "3.......", "3.......", "3.......", "3.......", "3.......", "3.......", "3.......",
                   "3......."},
                  0, 8, 9, 9},
        GroupCase{"a changing stone groups like any kind", {"AA......"}, {}, 1, 0, 2, 2}));

// Rows fill the board from the bottom, so "00.0...." is row 0 and "0......." is row 1. Starting at
// (0,0), the search reaches (1,0) and (0,1). The stone at (3,0) lies behind the empty (2,0) and
// stays out, which gives 3 members.
TEST(GroupMembers, AreTheVisitedSquaresAfterASearch) {
  const PuzzleBoard board = boardOf({"0.......", "00.0...."});
  ConnectionSearch search;
  ASSERT_EQ(search.groupSizeAt(board, 0, 0, true), 3);
  std::set<std::pair<int, int>> members;
  // Every square is scanned, not only the expected three, so a visited flag left anywhere else on
  // the board would show up as an extra member.
  for (int c = 0; c < kPuzzleColumns; ++c)
    for (int r = 0; r < kPuzzleRows; ++r)
      if (search.inGroup(c, r)) members.insert({c, r});
  EXPECT_EQ(members, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}));
}

// '#' fixed squares and '.' empty ones do not count as stones left, while 'F' does. A
// default-constructed board has no stones at all.
TEST(StonesLeft, CountOnlyMovableKinds) {
  EXPECT_FALSE(hasStonesLeft(boardOf({"##..#..."})));
  EXPECT_TRUE(hasStonesLeft(boardOf({"#.....F."})));
  EXPECT_FALSE(hasStonesLeft(PuzzleBoard{}));
}

}  // namespace
