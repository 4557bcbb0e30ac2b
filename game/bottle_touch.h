#pragma once

#include "game/bottle_rules.h"

// Where a dragged brick goes, in cell units (a cell is 1 x 1, its centre at col + 0.5, row + 0.5).
namespace bottle {

// How far from its cell's centre a dragged brick can be pulled.
constexpr float kMaxDragCells = 1.4f;

struct DragPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// The touch point (in cells) limited to the board and then to one line through the held cell's centre:
// vertical when |dy| >= |dx| (ties go vertical), else horizontal, at most kMaxDragCells from the centre.
DragPoint constrainDrag(float x, float y, int heldCol, int heldRow);

// Within half a cell of the held cell's centre on both axes: no swap partner is shown.
bool insideHeldCell(DragPoint point, int heldCol, int heldRow);

// The cell under a point (truncated toward zero).
inline Cell cellAt(DragPoint point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

}  // namespace bottle
