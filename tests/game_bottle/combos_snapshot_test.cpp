/*
 * Checks the bottle game's bookkeeping beside the board: the history of recent clears and the hit
 * combos matched against its tail, the bonus brick a combo drops, the point bonuses earned by
 * group size, and the undo snapshot. The snapshot tests save a filled sample with saveSnapshot,
 * load the bytes into a fresh Snapshot and compare every field. snapshotFitsGame then checks the
 * content against a game of 8 brick types and 2 bonus sections.
 */
#include <gtest/gtest.h>

#include "game/bottle_combos.h"
#include "game/bottle_snapshot.h"
#include "tests/game_bottle/board_fixture.h"

using namespace bottle;
using bottle_test::boardOf;

TEST(HitCombos, HistoryAndMatching) {
  std::deque<HitComboEntry> history;
  // The counts run from 0 to 11 and the oldest clears drop off the front, so a front count of 2
  // means the newest ten remain.
  for (int i = 0; i < 12; ++i) recordClear(history, {3, i});
  ASSERT_EQ(history.size(), kHistoryLength);
  EXPECT_EQ(history.front().count, 2);

  HitComboDef redBlue;
  redBlue.pattern = {{1, 5}, {2, 5}};
  redBlue.bonuses = {0};
  // A pattern matches only the tail of the history, in order and with exact counts; entries before
  // it do not matter.
  struct Case {
    std::deque<HitComboEntry> history;
    bool matches;
  } cases[] = {
      {{{1, 5}, {2, 5}}, true},
      {{{4, 3}, {1, 5}, {2, 5}}, true},
      {{{1, 6}, {2, 5}}, false},  // red group of 6
      {{{2, 5}, {1, 5}}, false},
      {{{2, 5}}, false},          // shorter than the pattern
      {{}, false},                // emptied by a bomb
  };
  for (const Case& c : cases) EXPECT_EQ(historyMatches(c.history, redBlue), c.matches);
  redBlue.matchable = false;
  EXPECT_FALSE(historyMatches({{1, 5}, {2, 5}}, redBlue));
}

TEST(HitCombos, BonusDropNeedsAnOpenColumn) {
  HitComboDef combo;
  combo.pattern = {{1, 5}};
  std::vector<std::string> rows(9, "RRRRRRRR");
  Random random(5);
  combo.bonuses = {0, 2};
  // A board full of red bricks has no open column, so drawBonusDrop gives up before it draws from
  // the generator.
  EXPECT_FALSE(drawBonusDrop(random, combo, boardOf(rows)).has_value());
  EXPECT_EQ(random.getState(), 5u);  // nothing drawn

  // Only column 5 has room; the bonus lands on the bricks left in it.
  for (int i = 0; i < 4; ++i) rows[i][5] = '.';
  const auto drop = drawBonusDrop(random, combo, boardOf(rows));
  ASSERT_TRUE(drop.has_value());
  EXPECT_EQ(drop->col, 5);
  // Four of the nine cells are emptied and five bricks are left in column 5, so the drop sits at
  // row 5, just above them.
  EXPECT_EQ(drop->row, 5);
  EXPECT_TRUE(drop->bonus == 0 || drop->bonus == 2);

  combo.bonuses.clear();
  EXPECT_FALSE(drawBonusDrop(random, combo, boardOf(rows)).has_value());
}

TEST(PointBonuses, FirstListedThresholdAndBoundedCellDraw) {
  std::vector<PointBonusDef> bonuses = {{20, "a.png", "pointbonus0", 10},
                                        {15, "b.png", "pointbonus1", 10},
                                        {10, "c.png", "pointbonus2", 10}};
  struct Case {
    int bricks;
    const char* section;
  } cases[] = {{25, "pointbonus0"}, {20, "pointbonus0"}, {17, "pointbonus1"}, {10, "pointbonus2"}, {9, nullptr}};
  // earnedPointBonus takes the first listed threshold that the group reaches: 17 bricks misses 20
  // and meets 15, giving pointbonus1, and 9 bricks meets none.
  for (const Case& c : cases) {
    const PointBonusDef* earned = earnedPointBonus(bonuses, c.bricks);
    if (!c.section) {
      EXPECT_EQ(earned, nullptr);
    } else {
      ASSERT_NE(earned, nullptr);
      EXPECT_EQ(earned->section, c.section);
    }
  }
  Random random(11);
  // When the predicate accepts no cell, drawPointBonusCell ends with nothing; when only (2, 7) is
  // accepted, it must return that cell.
  EXPECT_FALSE(drawPointBonusCell(random, [](int, int) { return false; }).has_value());
  const auto cell = drawPointBonusCell(random, [](int col, int row) { return col == 2 && row == 7; });
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(*cell, (Cell{2, 7}));
}

namespace {

// Each field gets a distinct value that is not its default, so a round trip that drops or mixes up
// a field shows in expectSame. The tags cycle through 0 to 8, and one cell holds the bonus tag ~1.
Snapshot sampleSnapshot() {
  Snapshot s;
  s.section = "game_orig";
  s.score = 123456;
  s.history = {{1, 5}, {2, 7}};
  s.level = 3;
  for (int t = 0; t < kMaxBrickTypes; ++t) {
    s.quota[t] = t < 5 ? 10 - t : 0;
    s.initialQuota[t] = t < 5 ? 18 : 0;
  }
  s.random.setState(0xDEADBEEF);
  for (int i = 0; i < 150; ++i) s.deck.push_back(i % 8);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) s.tags[r][c] = (r * kColumns + c) % 9;
  s.tags[8][7] = ~1;
  s.pointBonuses = {{"pointbonus0", 3, 4, 7.25f}, {"pointbonus2", 7, 8, 0.5f}};
  return s;
}

// Point bonus times are compared exactly, so the float must come back unchanged.
void expectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(a.section, b.section);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.history, b.history);
  EXPECT_EQ(a.level, b.level);
  EXPECT_TRUE(std::equal(a.quota, a.quota + kMaxBrickTypes, b.quota));
  EXPECT_TRUE(std::equal(a.initialQuota, a.initialQuota + kMaxBrickTypes, b.initialQuota));
  EXPECT_EQ(a.random.getState(), b.random.getState());
  EXPECT_EQ(a.deck, b.deck);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(a.tags[r][c], b.tags[r][c]);
  ASSERT_EQ(a.pointBonuses.size(), b.pointBonuses.size());
  for (std::size_t i = 0; i < a.pointBonuses.size(); ++i) {
    EXPECT_EQ(a.pointBonuses[i].section, b.pointBonuses[i].section);
    EXPECT_EQ(a.pointBonuses[i].col, b.pointBonuses[i].col);
    EXPECT_EQ(a.pointBonuses[i].row, b.pointBonuses[i].row);
    EXPECT_EQ(a.pointBonuses[i].time, b.pointBonuses[i].time);
  }
}

}  // namespace

TEST(UndoSnapshot, RoundTripWithinTheShippedBuffer) {
  Snapshot original = sampleSnapshot();
  const std::vector<uint8_t> bytes = saveSnapshot(original);
  ASSERT_FALSE(bytes.empty());
  EXPECT_LE(bytes.size(), kUndoBufferSize);
  Snapshot loaded;
  loaded.history = {{9, 9}};  // loading empties the history first
  ASSERT_TRUE(loadSnapshot(bytes.data(), bytes.size(), loaded));
  expectSame(original, loaded);
  EXPECT_TRUE(snapshotFitsGame(loaded, 8, 2));
}

TEST(UndoSnapshot, LargeDeckGetsALargerBuffer) {
  Snapshot original = sampleSnapshot();
  original.deck.assign(5000, 3);  // far beyond 4,720 bytes
  const std::vector<uint8_t> bytes = saveSnapshot(original);
  // A save larger than kUndoBufferSize is still written whole and loads back equal.
  ASSERT_GT(bytes.size(), kUndoBufferSize);
  Snapshot loaded;
  ASSERT_TRUE(loadSnapshot(bytes.data(), bytes.size(), loaded));
  expectSame(original, loaded);
}

TEST(UndoSnapshot, DamagedBytesAreRefused) {
  Snapshot original = sampleSnapshot();
  const std::vector<uint8_t> bytes = saveSnapshot(original);
  // Every cut, including one inside the point bonus list, fails as a whole.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Snapshot loaded;
    EXPECT_FALSE(loadSnapshot(bytes.data(), size, loaded)) << size;
  }
  EXPECT_FALSE(loadSnapshot(nullptr, 0, *std::make_unique<Snapshot>()));
}

TEST(UndoSnapshot, ContentMustFitTheGame) {
  struct Case {
    const char* what;
    void (*damage)(Snapshot&);
    bool fits;
  } cases[] = {
      {"as saved", [](Snapshot&) {}, true},
      {"brick tag beyond the types", [](Snapshot& s) { s.tags[0][0] = 9; }, false},
      {"unknown bonus section", [](Snapshot& s) { s.tags[0][0] = ~2; }, false},
      {"deck card beyond the types", [](Snapshot& s) { s.deck.push_back(8); }, false},
      {"negative deck card", [](Snapshot& s) { s.deck.push_back(-1); }, false},
      {"point bonus off the board", [](Snapshot& s) { s.pointBonuses[0].row = 9; }, false},
      {"point bonus left of the board", [](Snapshot& s) { s.pointBonuses[0].col = -1; }, false},
  };
  // Each case damages one field of a fresh sample. Tag 9 and card 8 exceed the 8 types, tag ~2
  // names a third bonus section, and row 9 and column -1 fall outside the board.
  for (const Case& c : cases) {
    Snapshot s = sampleSnapshot();
    c.damage(s);
    EXPECT_EQ(snapshotFitsGame(s, 8, 2), c.fits) << c.what;
  }
}
