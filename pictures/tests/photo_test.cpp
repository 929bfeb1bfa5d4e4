// Photo rectification data: standpoint and control points, the
// normalisation scale, the solver's missing-data answers, and the mapping
// of a picture point to a world point with its plane and rounding.

#include <gtest/gtest.h>

#include "pictures/photo.h"

namespace {

TEST(PhotoData, ControlPointsAndScale) {
  PictureSlots t;
  PhotoNormScale(t);
  EXPECT_FLOAT_EQ(PhotoScale(), 1.0f);
  SetPhotoStandpoint(t, 2, {0, -12000, 1500});
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(AddControlPoint(t, 2, i, -i, {float(i) * 800, 100, 0}, {1, 2, 0}));
  EXPECT_FALSE(AddControlPoint(t, 2, 0, 0, {1, 1, 1}, {1, 1, 0}));
  EXPECT_EQ(t.slot[1].controlCount, 10);
  EXPECT_FALSE(AddControlPoint(t, 5, 0, 0, {1, 1, 1}, {1, 1, 0}));
  EXPECT_FLOAT_EQ(PhotoNormScale(t), 24000.0f);
  AddControlPoint(t, 1, 0, 0, {100, 200, 0}, {0, 0, 0});
  EXPECT_TRUE(WorldPointUsedElsewhere(t, {100, 200, 0}, 2));
  EXPECT_FALSE(WorldPointUsedElsewhere(t, {100, 200, 0.0001f}, 2));
  EXPECT_FALSE(WorldPointUsedElsewhere(t, {100, 200, 0}, 1));
  // Removing needs a used, named slot.
  EXPECT_FALSE(RemoveLastControlPoint(t, 2));
  t.slot[1].used = true, t.slot[1].fileName = "f.jpg";
  EXPECT_TRUE(RemoveLastControlPoint(t, 2));
  EXPECT_EQ(t.slot[1].controlCount, 9);
  std::string why;
  EXPECT_EQ(SolvePictureTransform(t, 1, &why), kPhotoNoStandpoint);
  SetPhotoStandpoint(t, 1, {1, 1, 1});
  EXPECT_EQ(SolvePictureTransform(t, 1, &why), kPhotoTooFewPoints);
  EXPECT_EQ(SolvePictureTransform(t, 2, &why), kPhotoNoSolver);
  EXPECT_EQ(why, "GMset");
  ClearPhotoData(t, 2);
  EXPECT_FALSE(t.slot[1].standpointGiven);
  EXPECT_EQ(t.slot[1].controlCount, 0);
  PhotoScale() = 1.0f;
}

TEST(PhotoData, PicturePointToWorldByAxisPlaneAndRounding) {
  PictureSlots t;
  TVec3 w{5, 5, 5};
  EXPECT_FALSE(PicturePointToWorld(t, 1, 3, 4, 0, w));  // a fresh slot: axis 0
  EXPECT_EQ(w.x, 0);
  PictureSlot& s = t.slot[0];
  PhotoScale() = 1.0f;
  // Identity in u, v; the plane z = 0 solved for z.
  s.projective[0] = 1, s.projective[4] = 1;
  s.plane[2] = 1;
  s.solveAxis = 3;
  ASSERT_TRUE(PicturePointToWorld(t, 1, 1000, 20, 0, w));
  EXPECT_FLOAT_EQ(w.x, 1000);
  EXPECT_FLOAT_EQ(w.y, 20);
  EXPECT_FLOAT_EQ(w.z, 0);
  ASSERT_TRUE(PicturePointToWorld(t, 1, 1000, 0, 1, w));
  EXPECT_NEAR(w.x, 1000.31, 0.01);  // 794 mm
  ASSERT_TRUE(PicturePointToWorld(t, 1, 1000, 0, 2, w));
  EXPECT_NEAR(w.x, 995.28, 0.01);  // 79 cm
  // Onto the description-file plane z = 10 along the line to the standpoint.
  s.standpoint = {0, 0, 20};
  s.planeValues[2] = 1, s.planeValues[3] = 10;
  ASSERT_TRUE(PicturePointToWorld(t, 1, 100, 0, 0, w));
  EXPECT_FLOAT_EQ(w.z, 10);
  EXPECT_FLOAT_EQ(w.x, 50);
}

}  // namespace
