#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/trouble_rules.h"

// Boards drawn as text, top row first; the last line is row 0. Letters:
//   R red, G green (normal), J joker, E "empty" brick, O bomb; '.' nothing;
//   h row-clear bonus, v column-clear bonus, a kill-all-red bonus, n bonus without effect, z kill_all naming
//   no brick of the game.
namespace trouble_test {

enum Type { Red, Green, Joker, EmptyBrick, Bomb };
constexpr int kRed = Red + 1, kGreen = Green + 1, kJoker = Joker + 1, kEmptyBrick = EmptyBrick + 1, kBomb = Bomb + 1;
constexpr int kRowBonus = -1, kColumnBonus = -2, kKillRed = -3, kNoEffect = -4, kKillNothing = -5;

trouble::Rules testRules();
trouble::Board boardOf(const std::vector<std::string>& lines);
// The board back as text, as many rows as lines had.
std::vector<std::string> text(const trouble::Board& board, std::size_t rows);
// The board after the plan's removals (kills that hit a brick, and group members).
trouble::Board afterPlan(trouble::Board board, const trouble::ClearPlan& plan);

// Draws given in advance; a draw outside the script or its range fails the test.
struct ScriptedDraws {
  ScriptedDraws(std::vector<unsigned> script = {}) : values(std::move(script)) {}
  std::vector<unsigned> values;
  std::size_t used = 0;
  std::vector<unsigned> ranges;  // the n of every draw, in order
  unsigned next(unsigned n);
};

}  // namespace trouble_test
