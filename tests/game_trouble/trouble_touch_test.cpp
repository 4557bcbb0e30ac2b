#include <gtest/gtest.h>

#include "game/trouble_touch.h"

using namespace trouble;

namespace {

TEST(TouchPoint, CellsAreNinetyWideAndSeventyTwoHighFromXFive) {
  const BoardPoint p = toBoardPoint(5 + 90 * 2.5f, 72 * 3.25f);
  EXPECT_FLOAT_EQ(p.fx, 2.5f);
  EXPECT_FLOAT_EQ(p.fy, 3.25f);
  EXPECT_TRUE(isTouchable(toBoardPoint(5, 0)));
  EXPECT_FALSE(isTouchable(toBoardPoint(4, 10)));
  EXPECT_FALSE(isTouchable(toBoardPoint(5 + 630, 10)));
  EXPECT_FALSE(isTouchable(toBoardPoint(100, 720))) << "the spawn row cannot be touched";
  EXPECT_TRUE(isTouchable(toBoardPoint(100, 719)));
}

TEST(Drag, FollowsTheDominantAxisWithinReach) {
  const struct {
    BoardPoint to;
    Cell held;
    BoardPoint at;
  } cases[] = {
      {{3.2f, 2.6f}, {2, 2}, {3.2f, 2.5f}},   // sideways: kept on the row
      {{2.6f, 4.4f}, {2, 2}, {2.5f, 3.9f}},   // up: on the column, at most 1.4 cells
      {{6.0f, 2.5f}, {2, 2}, {3.9f, 2.5f}},   // far right: 1.4 cells
      {{-3.0f, 2.5f}, {0, 2}, {0.0f, 2.5f}},  // left of the board: column 0's edge
      {{9.0f, 0.5f}, {6, 0}, {6.0f, 0.5f}},   // right of the board: column 6's edge
      {{0.5f, 20.0f}, {0, 9}, {0.5f, 9.5f}},  // above the field: row 9's centre
      {{0.5f, -2.0f}, {0, 0}, {0.5f, 0.0f}},
  };
  for (const auto& c : cases) {
    const BoardPoint at = constrainDrag(c.to, c.held);
    EXPECT_FLOAT_EQ(at.fx, c.at.fx) << c.to.fx << "," << c.to.fy;
    EXPECT_FLOAT_EQ(at.fy, c.at.fy) << c.to.fx << "," << c.to.fy;
  }
}

}  // namespace
