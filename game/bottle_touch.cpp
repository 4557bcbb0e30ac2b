/*
 * Turns a touch point in cell units into the place where the held brick is drawn, and tests
 * whether that place is still over its own cell.
 */
#include "game/bottle_touch.h"

#include <algorithm>
#include <cmath>

namespace bottle {

namespace {

float limitToBoard(float value, int cells) {
  if (value < 0.0f) return 0.0f;
  if (value >= static_cast<float>(cells)) return static_cast<float>(cells - 1);
  return value;
}

}  // namespace

DragPoint constrainDrag(float x, float y, int heldCol, int heldRow) {
  x = limitToBoard(x, kColumns);
  y = limitToBoard(y, kRows);
  const float cx = heldCol + 0.5f;
  const float cy = heldRow + 0.5f;
  // Held (2, 3), touch (4.0, 3.9): dx 1.5 beats dy 0.4, so x is clamped to 3.9 and y stays on the
  // row centre 3.5.
  if (std::fabs(y - cy) >= std::fabs(x - cx)) {
    return {cx, std::clamp(y, cy - kMaxDragCells, cy + kMaxDragCells)};
  }
  return {std::clamp(x, cx - kMaxDragCells, cx + kMaxDragCells), cy};
}

bool insideHeldCell(DragPoint point, int heldCol, int heldRow) {
  return std::fabs(point.x - (heldCol + 0.5f)) <= 0.5f && std::fabs(point.y - (heldRow + 0.5f)) <= 0.5f;
}

}  // namespace bottle
