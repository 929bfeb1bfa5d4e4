// Whether the faces of a selection set close into a surface: a box, the box
// with a face missing and with a face doubled.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/tests/open_drawing.h"

namespace {

class ClosedSurfaceTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    SetPixelSize(0.01f);
    SelSetClear(kSet);
  }
  void AddFace(const std::array<TVec3, 4>& pts) {
    TEntRec e;
    DwgEntInit(e, VXEntSlb);
    e.ply.npnts = 4;
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = pts[size_t(i)];
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
    ASSERT_TRUE(EntAddFrom(Dwg()->file, e, DwgCurLayer()));
    ASSERT_TRUE(SelSetAdd(kSet, e));
  }
  // The six faces of the box 0..10 x 0..10 x 0..10, the last one left out
  // when asked.
  std::vector<std::array<TVec3, 4>> Box() {
    return {{{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}},
            {{{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}}},
            {{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}},
            {{{0, 10, 0}, {0, 10, 10}, {10, 10, 10}, {10, 10, 0}}},
            {{{0, 0, 0}, {0, 0, 10}, {0, 10, 10}, {0, 10, 0}}},
            {{{10, 0, 0}, {10, 10, 0}, {10, 10, 10}, {10, 0, 10}}}};
  }
  static constexpr int16_t kSet = 3;
};

TEST_F(ClosedSurfaceTest, ABoxIsClosed) {
  for (const auto& f : Box()) AddFace(f);
  EXPECT_TRUE(SetIsClosedSurface(kSet));
}

TEST_F(ClosedSurfaceTest, ABoxWithoutALidIsOpen) {
  auto box = Box();
  box.pop_back();
  for (const auto& f : box) AddFace(f);
  EXPECT_FALSE(SetIsClosedSurface(kSet));
}

TEST_F(ClosedSurfaceTest, ADoubledFaceOpensIt) {
  for (const auto& f : Box()) AddFace(f);
  AddFace(Box()[0]);
  EXPECT_FALSE(SetIsClosedSurface(kSet));
}

TEST_F(ClosedSurfaceTest, AnEmptySetIsNoSurface) { EXPECT_FALSE(SetIsClosedSurface(kSet)); }

}  // namespace
