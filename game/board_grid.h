#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

// The board every game layer plays on: cells indexed by column, then row, row 0 at the bottom. The bottle
// modes use 8 x 9 cells, the trouble mode 7 x 11; the value type is whatever a layer keeps per cell (a sprite
// pointer, a brick tag), with a value-initialised T meaning "empty".
namespace board {

struct Cell {
  int col = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

template <class T, int Columns, int Rows>
class Grid {
 public:
  static constexpr int kColumns = Columns;
  static constexpr int kRows = Rows;

  static constexpr bool contains(int col, int row) { return col >= 0 && col < Columns && row >= 0 && row < Rows; }
  static constexpr bool contains(Cell cell) { return contains(cell.col, cell.row); }

  T& at(int col, int row) { return cells_[col][row]; }
  const T& at(int col, int row) const { return cells_[col][row]; }
  T& at(Cell cell) { return cells_[cell.col][cell.row]; }
  const T& at(Cell cell) const { return cells_[cell.col][cell.row]; }

  void exchange(Cell a, Cell b) { std::swap(at(a), at(b)); }

  bool operator==(const Grid&) const = default;

  // Lets every non-empty cell drop onto the nearest filled cell below it, keeping the order within each
  // column. True when something moved.
  bool compactDown() {
    bool moved = false;
    for (auto& column : cells_) {
      int target = 0;
      for (int row = 0; row < Rows; ++row) {
        if (column[row] == T{}) continue;
        if (row != target) {
          column[target] = std::move(column[row]);
          column[row] = T{};
          moved = true;
        }
        ++target;
      }
    }
    return moved;
  }

  // The lowest empty cell of a column at or above which nothing stands (the landing cell of a brick entering
  // at the top), or -1 when the top cell is filled.
  int landingRow(int col) const {
    if (cells_[col][Rows - 1] != T{}) return -1;
    int row = Rows - 1;
    while (row > 0 && cells_[col][row - 1] == T{}) --row;
    return row;
  }

 private:
  std::array<std::array<T, Rows>, Columns> cells_{};
};

// Depth-first group search from start. A cell popped from the stack joins when joins(col, row) says so; its
// neighbours not yet seen are then pushed in the order left, right, down, up, each marked as seen when pushed.
// Members come back in the order found. With a limit above 0 the search stops once it has that many members.
template <int Columns, int Rows, class Joins>
std::vector<Cell> findGroup(Cell start, Joins&& joins, std::size_t limit = 0) {
  std::vector<Cell> members;
  if (start.col < 0 || start.col >= Columns || start.row < 0 || start.row >= Rows) return members;
  std::array<std::array<bool, Rows>, Columns> seen{};
  std::vector<Cell> stack{start};
  seen[start.col][start.row] = true;
  while (!stack.empty()) {
    const Cell cell = stack.back();
    stack.pop_back();
    if (!joins(cell.col, cell.row)) continue;
    members.push_back(cell);
    if (limit > 0 && members.size() >= limit) break;
    const Cell neighbours[4] = {{cell.col - 1, cell.row}, {cell.col + 1, cell.row},
                                {cell.col, cell.row - 1}, {cell.col, cell.row + 1}};
    for (const Cell& next : neighbours) {
      if (next.col < 0 || next.col >= Columns || next.row < 0 || next.row >= Rows) continue;
      if (seen[next.col][next.row]) continue;
      seen[next.col][next.row] = true;
      stack.push_back(next);
    }
  }
  return members;
}

}  // namespace board
