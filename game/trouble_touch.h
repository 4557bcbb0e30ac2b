#pragma once

#include "game/trouble_rules.h"

// Where a touch lies on the trouble board, and where a dragged brick may go.
namespace trouble {

// A point in cell units: column fx, row fy (the cell is their integer part).
struct BoardPoint {
  float fx = 0;
  float fy = 0;
};

// A design-space point in cell units.
BoardPoint toBoardPoint(float x, float y);

// Whether a touch may start there: on the field, not the spawn row.
bool isTouchable(BoardPoint p);

// Furthest a dragged brick's centre goes from its own cell's centre, in cells.
constexpr float kDragReach = 1.4f;

// A drag of the brick of cell held towards p: kept on the board (beyond the last column it
// snaps to 6.0, rows to at most 9.5), then to the
// held cell's row when it leans more sideways than up or down, else to its column, and at most kDragReach away.
BoardPoint constrainDrag(BoardPoint p, Cell held);

// The design-space position of a board point.
inline float boardX(BoardPoint p) { return p.fx * kCellWidth + kBoardLeft; }
inline float boardY(BoardPoint p) { return p.fy * kCellHeight; }

}  // namespace trouble
