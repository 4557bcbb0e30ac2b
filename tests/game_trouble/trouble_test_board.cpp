/*
 * Test helpers for the trouble game: a five-kind Rules set, text pictures turned into Board values
 * and back through the parallel kLetters and kTags tables, a ClearPlan's removals applied to a
 * copy, and random draws served from a script. boardOf and text share the same row flip, so
 * text(boardOf(lines), lines.size()) gives full-width lines back when every letter is known.
 */
#include "tests/game_trouble/trouble_test_board.h"

#include <gtest/gtest.h>

namespace trouble_test {

using namespace trouble;

Rules testRules() {
  Rules rules;
  rules.brickCount = 5;
  rules.kind = {kNormal, kNormal, trouble::kJoker, kEmpty, trouble::kBomb};
  rules.chance = {30, 30, 3, 1, 3};
  BonusRule row;
  row.effect = BonusRule::KillRow;
  BonusRule column;
  column.effect = BonusRule::KillColumn;
  BonusRule killRed;
  killRed.killAll = true;
  killRed.killAllTag = kRed;
  BonusRule none;
  BonusRule killNothing;
  killNothing.killAll = true;
  rules.bonuses = {row, column, killRed, none, killNothing};
  return rules;
}

namespace {
// Index i of kLetters pairs with kTags[i]; '.' at index 0 maps to tag 0, which is also what a
// zeroed cell holds.
const std::string kLetters = ".RGJEOhvanz";
const int kTags[] = {0, kRed, kGreen, kJoker, kEmptyBrick, kBomb, kRowBonus, kColumnBonus, kKillRed, kNoEffect,
                     kKillNothing};
}  // namespace

Board boardOf(const std::vector<std::string>& lines) {
  Board result{};
  const int rows = static_cast<int>(lines.size());
  for (int i = 0; i < rows; ++i) {
    const int row = rows - 1 - i;
    // Characters past kColumns are ignored, and a short line leaves its remaining cells at the
    // zeroed default.
    for (int col = 0; col < kColumns && col < static_cast<int>(lines[i].size()); ++col) {
      const std::size_t letter = kLetters.find(lines[i][col]);
      // ADD_FAILURE records the failure but lets the build go on, and the cell gets tag 0.
      if (letter == std::string::npos) ADD_FAILURE() << "unknown cell letter " << lines[i][col];
      const int tag = letter == std::string::npos ? 0 : kTags[letter];
      // The second field is true exactly when the tag is nonzero, so '.' cells stay unset.
      result[col][row] = CellState{tag, tag != 0, false};
    }
  }
  return result;
}

std::vector<std::string> text(const Board& board, std::size_t rows) {
  std::vector<std::string> lines;
  for (int row = static_cast<int>(rows) - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < kColumns; ++col) {
      const int tag = board[col][row].tag;
      // '?' is kept for a tag with no letter.
      char letter = '?';
      for (std::size_t i = 0; i < kLetters.size(); ++i) {
        if (kTags[i] == tag) letter = kLetters[i];
      }
      line += letter;
    }
    lines.push_back(line);
  }
  return lines;
}

Board afterPlan(Board board, const ClearPlan& plan) {
  for (const KillStep& step : plan.kills) {
    // A kill off the board or on a pinned cell changes nothing, while group cells are cleared
    // afterwards whatever their state.
    if (onBoard(step.cell.col, step.cell.row) && !board[step.cell.col][step.cell.row].pinned) {
      board[step.cell.col][step.cell.row] = CellState{};
    }
  }
  for (const Cell& cell : plan.group) board[cell.col][cell.row] = CellState{};
  return board;
}

unsigned ScriptedDraws::next(unsigned n) {
  ranges.push_back(n);
  // The request is logged in ranges before the check, so an unscripted draw still shows up there;
  // it fails the test and yields 0.
  if (used >= values.size()) {
    ADD_FAILURE() << "draw " << used << " (of " << n << ") not scripted";
    return 0;
  }
  const unsigned value = values[used++];
  // An out-of-range value fails the test, but the modulo still keeps the result below n: 7 with n
  // 5 returns 2.
  EXPECT_LT(value, n) << "scripted draw " << used - 1 << " out of range";
  return value % n;
}

}  // namespace trouble_test
