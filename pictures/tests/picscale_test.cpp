// The reference-rectangle fit: the turn and scale of a known case, corners
// given in any order, a rectangle of no size.

#include <gtest/gtest.h>

#include "pictures/picscale.h"

namespace {

TEST(ReferenceFit, TurnsAndScalesByTheDiagonals) {
  double t, u, v, w;
  ASSERT_TRUE(ReferenceTransform({0, 0, 0}, {100, 0, 0}, {1000, 1000, 0}, {1000, 1200, 0}, t, u, v, w));
  EXPECT_DOUBLE_EQ(t, 0);
  EXPECT_DOUBLE_EQ(u, -2);
  // A1 goes to B1, A2 to B2.
  EXPECT_DOUBLE_EQ(t * 0 + u * 0 + v, 1000);
  EXPECT_DOUBLE_EQ(t * 0 - u * 100 + w, 1200);
  EXPECT_FALSE(ReferenceTransform({5, 5, 0}, {5, 5, 0}, {0, 0, 0}, {10, 10, 0}, t, u, v, w));
}

TEST(ReferenceFit, SlotCornersMapAndStayOrdered) {
  PictureSlots slots;
  PictureSlot& s = slots.slot[0];
  s.used = true;
  s.lowerLeft = {10, 10, 0}, s.upperRight = {30, 20, 0};
  // The reference rectangle given right to left: twice the size, shifted.
  EXPECT_TRUE(FitPictureToReference(slots, 1, {20, 20, 0}, {10, 10, 0}, {100, 100, 0}, {120, 120, 0}));
  EXPECT_FLOAT_EQ(s.lowerLeft.x, 100);
  EXPECT_FLOAT_EQ(s.lowerLeft.y, 100);
  EXPECT_FLOAT_EQ(s.upperRight.x, 140);
  EXPECT_FLOAT_EQ(s.upperRight.y, 120);
  const TVec3 before = s.upperRight;
  EXPECT_FALSE(FitPictureToReference(slots, 1, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {5, 5, 0}));
  EXPECT_FLOAT_EQ(s.upperRight.x, before.x);
  EXPECT_FALSE(FitPictureToReference(slots, 2, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {5, 5, 0}));
}

}  // namespace
