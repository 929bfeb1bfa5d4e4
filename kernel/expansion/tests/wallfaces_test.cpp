// The wall face walker: the faces of a free wall, a window that sums to the
// net area, a recess seen on its own side only, an end closed by a corner,
// and the room found on the zone's room layer.
#include "kernel/expansion/walls/wallfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Walks the faces of one small wall, side by side, and compares areas, part codes, points and
// names with values worked out from the wall's size. One walk function does everything, steered by
// a mode: 0 and 1 start the walk, 2 chooses a side, 3 fetches its next face and 4 ends the walk.
// The fixture wraps these calls, keeps the walk pointer between them and gathers each answer in a
// plain record. Openings, joins and rooms have to be stored before the walk starts.
struct Face {
  int16_t result, partCode;
  TFaceArea face;
  TVec3 point;
  std::string room, wall, own;
};

// The wall runs from (0, 0) to (400, 0), 100 thick and 100 high, so a long side measures 40000 and
// an end 10000. Sides are numbered 0 left, 1 right, 2 back end and 3 front end.
class WallFacesTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SetPixelSize(1.0f);
    wall_ = AddWall(pen_, 0, 0, 400, 0, 100, 0, 100);
  }
  void TearDown() override {
    TLglAddr none = kNilAddr;
    TVec3 p;
    ShortStr<255> a, b, c;
    TFaceArea f;
    int16_t code;
    // The walk is ended before the base class takes the drawing down; the other arguments are only
    // placeholders here.
    if (walk_) WallFaceWalk(4, walk_, none, p, a.b, b.b, f, code, c.b, 0);
    DrawingTest::TearDown();
  }

  // Each opening spans heights 20 to 80, so one that is 100 wide takes 6000 off a face.
  void Opening(int16_t kind, float back, float front, uint16_t hinge, float depth) {
    AddOpening(wall_, kind, back, front, 20, 80, depth, hinge);
  }
  int16_t Call(int16_t mode, int16_t side, Face* out = nullptr) {
    Face f{};
    ShortStr<255> n1, n2, n3;
    f.result = WallFaceWalk(mode, walk_, wall_.own, f.point, n1.b, n2.b, f.face, f.partCode, n3.b, side);
    f.room = n1.str(), f.wall = n2.str(), f.own = n3.str();
    if (out) *out = f;
    return f.result;
  }
  // Every face of a side until the walk says it was the last.
  std::vector<Face> Side(int16_t side) {
    std::vector<Face> out;
    // A non-zero answer to mode 2 means the side is closed, which gives an empty list.
    if (Call(2, side) != 0) return out;
    // The limit ends the loop even if the walk never reports a last face. Result -1 carries no
    // face and is dropped, whereas 1 comes with the last face, which is kept.
    for (int n = 0; n < 20; ++n) {
      Face f;
      Call(3, side, &f);
      if (f.result == -1) break;
      out.push_back(f);
      if (f.result == 1) break;
    }
    return out;
  }
  void Start() {
    // Adding openings or joining changes the stored wall, so the copy held here is read again
    // first.
    wall_ = Reread(wall_);
    ASSERT_EQ(Call(0, 0), 0);
    ASSERT_EQ(Call(1, 0), 0);
  }

  TLineAttr pen_{7, 1, 1, 0, 314.96f, 0};
  TEntRec wall_;
  TWallWalk* walk_ = nullptr;
};

TEST_F(WallFacesTest, AFreeWallHasOneFaceASideAndBothEnds) {
  Start();
  const std::vector<Face> left = Side(0);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].result, 1);
  EXPECT_EQ(left[0].face.kind, 1);
  EXPECT_FLOAT_EQ(left[0].face.width, 400);
  EXPECT_FLOAT_EQ(left[0].face.height, 100);
  EXPECT_FLOAT_EQ(left[0].face.area, 40000);
  EXPECT_EQ(left[0].partCode, 0);
  EXPECT_TRUE(left[0].room.empty()) << "no room layer in the wall's zone";
  EXPECT_EQ(left[0].wall, left[0].own);
  EXPECT_NE(left[0].wall.find(":" + std::to_string(wall_.index)), std::string::npos);
  EXPECT_FLOAT_EQ(left[0].point.z, 50);
  const std::vector<Face> back = Side(2);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_FLOAT_EQ(back[0].face.width, 100);
  EXPECT_FLOAT_EQ(back[0].face.area, 10000);
  EXPECT_FLOAT_EQ(back[0].point.z, 50);
  EXPECT_EQ(Side(3).size(), 1u);
}

TEST_F(WallFacesTest, AWindowSumsToTheNetAreaAndARecessShowsOnItsSide) {
  Opening(3, 100, 200, 0, 100);  // a window 100 wide, 60 high
  Opening(4, 250, 350, 1, 30);   // a recess on the right side
  Start();
  const std::vector<Face> left = Side(0);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].result, 0);
  EXPECT_EQ(left[0].partCode, 3);
  EXPECT_FLOAT_EQ(left[0].face.area, -6000);
  EXPECT_EQ(left[1].result, 1);
  // The opening comes first with a negative area and the wall's own face last with the gross
  // 40000, so a plain sum gives the net 34000.
  EXPECT_FLOAT_EQ(left[0].face.area + left[1].face.area, 40000 - 6000);
  const std::vector<Face> right = Side(1);
  // The window goes through the full thickness and shows here too; with the recess and the wall's
  // own face that makes three.
  ASSERT_EQ(right.size(), 3u);
  EXPECT_EQ(right[1].partCode, 4);
  EXPECT_FLOAT_EQ(right[1].face.area, -6000);
  EXPECT_NE(right[1].own, right[1].wall) << "an opening's face names the opening";
}

TEST_F(WallFacesTest, AnEndMetHeadOnHasNoFace) {
  TEntRec other = AddWall(pen_, 0, -300, 0, 300, 100, 0, 100);
  wall_ = Reread(wall_);
  ASSERT_TRUE(WallJoinCorner(wall_, other, TVec3{0, 0, 0}, false));
  // The walk is handed the wall's address, not this record, so the join must be written back to be
  // seen.
  ASSERT_TRUE(EntUpdate(wall_) && EntUpdate(other));
  Start();
  const bool backOpen = Call(2, 2) == 0, frontOpen = Call(2, 3) == 0;
  // Either end may be the closed one; only that exactly one of them is closed is tested.
  EXPECT_NE(backOpen, frontOpen) << "the joined end is closed, the free end open";
}

TEST_F(WallFacesTest, TheRoomOnTheZonesRoomLayerIsNamed) {
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("1"), ShortStr<3>("CON"), ShortStr<8>("CON")));
  Start();
  Face f;
  ASSERT_EQ(Call(2, 0), 0);
  Call(3, 0, &f);
  const float y = f.point.y;  // the left face's side of the wall
  // The sign of y decides where the room goes, so the point must lie clearly off the wall's axis.
  ASSERT_GT(std::fabs(y), 1);
  // A room on the zone's room layer along the left face.
  ShortStr<3> rom;
  ZoneGroupROM(rom.b);
  TLyrRec rl;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), rom.b, true, rl));
  const TLglAddr keep = DwgCurLayer();
  // The room is created on the current layer, so the room layer is made current just for that and
  // the old one put back.
  DwgSetCurLayer(rl.own);
  const float far = y > 0 ? 2000 : -2000;
  TEntRec room = AddClosedPline({{0, y, 0}, {400, y, 0}, {400, far, 0}, {0, far, 0}});
  room.pln.Typ = 1;
  ASSERT_TRUE(EntUpdate(room));
  DwgSetCurLayer(keep);
  // The first walk only served to find y; it is ended before a new one starts with the room in
  // place.
  Call(4, 0);
  Start();
  const std::vector<Face> left = Side(0), right = Side(1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0].room.find(":" + std::to_string(room.index)), std::string::npos) << left[0].room;
  ASSERT_EQ(right.size(), 1u);
  EXPECT_TRUE(right[0].room.empty()) << "the other side faces no room";
}

}  // namespace
