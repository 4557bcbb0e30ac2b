#include "game/trouble_touch.h"

#include <algorithm>
#include <cmath>

namespace trouble {

BoardPoint toBoardPoint(float x, float y) { return {(x - kBoardLeft) / kCellWidth, y / kCellHeight}; }

bool isTouchable(BoardPoint p) {
  return p.fx >= 0 && p.fx < kColumns && p.fy >= 0 && p.fy < kFieldRows;
}

BoardPoint constrainDrag(BoardPoint p, Cell held) {
  // Inside the last column the point stays; beyond the board it snaps to that column's left edge.
  if (!(p.fx >= 0)) p.fx = 0;
  if (p.fx >= kColumns) p.fx = kColumns - 1;
  if (!(p.fy >= 0)) p.fy = 0;
  if (p.fy > kFieldRows - 0.5f) p.fy = kFieldRows - 0.5f;
  const float hx = held.col + 0.5f;
  const float hy = held.row + 0.5f;
  if (std::fabs(p.fy - hy) < std::fabs(p.fx - hx)) {
    p.fy = hy;
    p.fx = std::clamp(p.fx, hx - kDragReach, hx + kDragReach);
  } else {
    p.fx = hx;
    p.fy = std::clamp(p.fy, hy - kDragReach, hy + kDragReach);
  }
  return p;
}

}  // namespace trouble
