// Sections of face sets by planes, and the face-set booleans checked by
// the volume and the closedness of what they add: cubes overlapping at a
// corner, a prism through a cube, cubes that touch and cubes with coplanar
// faces; refused sets, and the bounds that leave the drawing unchanged.
#include "commands/model3d/facesets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/ckern.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "platform/text/codepage.h"
#include "testing/breakgate.h"

namespace {

// Selection set numbers: the two operands, and a third which ResultsClosed fills so that the
// operands stay as the test left them.
constexpr int16_t kSetA = 3, kSetB = 4, kSetResult = 5;

struct Box {
  float x0, y0, z0, x1, y1, z1;
};

// Draws operand faces on source_ and reads the operations' output back from target_. Both start as
// the current layer, so a test that counts results calls SourceLayer first; otherwise Results
// would count the operands too.
class FaceSetTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    table_ = PolykernEntries();
    CKernSetEntries(&table_);
    target_ = source_ = CurLayer();
    SetPixelSize(1);  // points within one unit are one
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    TextSessionTest::TearDown();
  }
  // Draws one polygon with every edge visible to isln and puts it into the set. colour_ and
  // attrValue_ are read at this moment, so a test sets them before adding a solid. A failed ASSERT
  // here leaves only this helper; the test itself runs on.
  void Face(int16_t set, std::vector<TVec3> pts) {
    TEntRec e{};
    EntInit(e, VXEntPly);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    TLineAttr pen = Dwg()->pen;
    if (colour_) pen.color = colour_;
    ASSERT_TRUE(EntAdd(e, pen, source_));
    if (!attrValue_.empty()) {
      TAtrRec a{};
      AtrInit(a, 2);
      StrFromView(a.name, 12, "MATERIAL");
      StrFromView(a.s.str, 80, attrValue_);
      // The attribute can only be hung on after EntAdd. AtrAdd changes the chain ends in the local
      // record, and EntUpdate then brings them, together with the user word, into the drawing.
      ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
      e.user0 = 7;
      ASSERT_TRUE(EntUpdate(e));
    }
    ASSERT_TRUE(SelSetAdd(set, e));
  }
  // The six faces of a box, turned outwards.
  void AddBox(int16_t set, const Box& b) {
    // Outward turning relies on x0 < x1, y0 < y1 and z0 < z1. The first face, for example, goes
    // along +y and then +x, and the cross product of these points to -z, out of the bottom.
    const float X0 = b.x0, Y0 = b.y0, Z0 = b.z0, X1 = b.x1, Y1 = b.y1, Z1 = b.z1;
    Face(set, {{X0, Y0, Z0}, {X0, Y1, Z0}, {X1, Y1, Z0}, {X1, Y0, Z0}});
    Face(set, {{X0, Y0, Z1}, {X1, Y0, Z1}, {X1, Y1, Z1}, {X0, Y1, Z1}});
    Face(set, {{X0, Y0, Z0}, {X1, Y0, Z0}, {X1, Y0, Z1}, {X0, Y0, Z1}});
    Face(set, {{X0, Y1, Z0}, {X0, Y1, Z1}, {X1, Y1, Z1}, {X1, Y1, Z0}});
    Face(set, {{X0, Y0, Z0}, {X0, Y0, Z1}, {X0, Y1, Z1}, {X0, Y1, Z0}});
    Face(set, {{X1, Y0, Z0}, {X1, Y1, Z0}, {X1, Y1, Z1}, {X1, Y0, Z1}});
  }
  // A triangular prism along y over the triangle (x0, z0) (x1, z0) (xm, z1).
  void AddPrism(int16_t set, float x0, float x1, float xm, float z0, float z1, float y0, float y1) {
    // Outward like the box faces, provided x0 < x1, z0 < z1 and y0 < y1: the end at y0 goes along
    // +x and then upwards, which gives a normal towards -y.
    Face(set, {{x0, y0, z0}, {x1, y0, z0}, {xm, y0, z1}});
    Face(set, {{x0, y1, z0}, {xm, y1, z1}, {x1, y1, z0}});
    Face(set, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}});
    Face(set, {{x1, y0, z0}, {x1, y1, z0}, {xm, y1, z1}, {xm, y0, z1}});
    Face(set, {{xm, y0, z1}, {xm, y1, z1}, {x0, y1, z0}, {x0, y0, z0}});
  }
  // Sources on a layer of their own, results on the current one.
  void SourceLayer() {
    // To be called before the operands are drawn, since Face uses source_ at once. A further call
    // gives a fresh layer; the earlier operands stay on theirs.
    TLyrRec l{};
    ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
    source_ = l.own;
  }
  std::vector<TEntRec> Results() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Entities(target_))
      if (e.kind == VXEntPly || e.kind == VXEntSlb) out.push_back(e);
    return out;
  }
  bool ResultsClosed() {
    // Emptied first, or the faces of an earlier check would count in this one.
    SelSetClear(kSetResult);
    for (TEntRec e : Results()) SelSetAdd(kSetResult, e);
    return SetIsClosedSurface(kSetResult);
  }
  // The enclosed volume: the faces turned alike across their shared edges,
  // then the signed tetrahedra from the origin summed.
  double Volume() {
    // The results need not be turned alike, so each face gets a factor of 1 or -1 in turn before
    // its tetrahedra are summed. Only the outer polygon of a face is read; holes are not
    // subtracted.
    std::vector<std::vector<TVec3>> f;
    for (const TEntRec& e : Results()) f.emplace_back(e.ply.poly, e.ply.poly + e.ply.npnts);
    // Corners are matched on a grid of one eighth, so small rounding differences still give one
    // edge: 99.97 and 100.03 both become 800.
    auto key = [](const TVec3& p) { return std::make_tuple(std::lround(p.x * 8), std::lround(p.y * 8), std::lround(p.z * 8)); };
    using K = decltype(key(TVec3{}));
    std::map<std::pair<K, K>, std::vector<std::pair<size_t, int>>> edges;  // face, direction
    for (size_t i = 0; i < f.size(); ++i)
      for (size_t k = 0; k < f[i].size(); ++k) {
        K a = key(f[i][k]), b = key(f[i][(k + 1) % f[i].size()]);
        // The edge is stored with its smaller end first, and dir remembers whether the face runs
        // along it that way or against it.
        const int dir = a < b ? 1 : -1;
        if (dir < 0) std::swap(a, b);
        edges[{a, b}].push_back({i, dir});
      }
    std::vector<int> turn(f.size(), 0);
    for (size_t start = 0; start < f.size(); ++start) {
      // Already reached from an earlier start face. Every other face begins a new connected group,
      // with an arbitrary turn of 1.
      if (turn[start]) continue;
      turn[start] = 1;
      std::vector<size_t> todo{start};
      while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        for (auto& [edge, users] : edges) {
          // Only an edge with exactly two users tells how neighbours relate; a free edge or one
          // where more faces meet passes nothing on.
          if (users.size() != 2) continue;
          for (int s = 0; s < 2; ++s) {
            if (users[size_t(s)].first != i) continue;
            const auto [j, dj] = users[size_t(1 - s)];
            // Neighbours turned alike run along their shared edge in opposite directions. If both
            // have direction 1 and face i has turn 1, the result is -1: the neighbour has to be
            // reversed.
            const int want = -users[size_t(s)].second * turn[i] * dj;
            // A face is queued only when it first gets its turn, so the search ends even though
            // the surface closes on itself.
            if (!turn[j]) turn[j] = want, todo.push_back(j);
          }
        }
      }
    }
    double v = 0;
    for (size_t i = 0; i < f.size(); ++i)
      for (size_t k = 1; k + 1 < f[i].size(); ++k) {
        // Each polygon is split into a fan from its first corner, and every triangle forms a
        // tetrahedron with the origin. Those outside the solid cancel by sign.
        const TVec3 &a = f[i][0], &b = f[i][k], &c = f[i][k + 1];
        // Computed in double: a product such as 300 * 300 * 300 = 27,000,000 is beyond 2^24, from
        // where a float no longer holds every whole number.
        v += turn[i] * (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                        double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                        double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6;
      }
    // The start face may have been turned inwards, which makes the sum of a connected surface
    // negative; its size is the same.
    return std::fabs(v);
  }

  PkEntryTable table_{};
  TLglAddr source_, target_;
  // 0 keeps the colour of the drawing's pen.
  int16_t colour_ = 0;
  // Empty means that faces get neither the attribute nor the user word.
  std::string attrValue_;
};

TEST_F(FaceSetTest, SectionsOfABox) {
  AddBox(kSetA, {0, 0, 0, 100, 200, 300});
  TVec3 pts[kSectionMaxPoints];
  // A plane is a, b, c, d with ax + by + cz + d = 0, so z = 150 has d = -150. The last case is x +
  // z = 300: it contains the top edge at x = 0 and leaves the box at x = 100, z = 200. Touching at
  // a corner alone gives no points.
  struct Case { const char* what; float plane[4]; int points; } cases[] = {
      {"horizontal through the middle", {0, 0, 1, -150}, 4},
      {"the plane of the top face", {0, 0, 1, -300}, 4},
      {"above the box", {0, 0, 1, -400}, 0},
      {"only touching a corner", {0.57735f, 0.57735f, 0.57735f, 0}, 0},
      {"upright, diagonal", {0.70710678f, -0.70710678f, 0, 0}, 4},
      {"through the top edge at x 0", {0.70710678f, 0, 0.70710678f, -212.132034f}, 4},
  };
  for (const Case& c : cases) {
    const int n = FaceSetSection(c.plane, kSetA, pts);
    EXPECT_EQ(n, c.points) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_EQ(PointPlaneSide(pts[i], c.plane), 0) << c.what;
  }
}

TEST_F(FaceSetTest, TwoSolidsInOneSetGiveTwoLoops) {
  AddBox(kSetA, {0, 0, 0, 100, 100, 100});
  AddBox(kSetA, {300, 0, 0, 400, 100, 100});
  const float plane[4] = {0, 0, 1, -50};
  TVec3 pts[kSectionMaxPoints];
  TSectionLoops it;
  int n = 0;
  std::vector<float> xs;
  // The state in it carries the remaining loops from call to call. The calls go on until false,
  // because the list is released there.
  while (FaceSetSectionLoops(plane, kSetA, pts, it, n)) {
    EXPECT_EQ(n, 4);
    xs.push_back(pts[0].x);
  }
  ASSERT_EQ(xs.size(), 2u);
  // True only when the loops lie on different sides of x = 200; which box comes first is left
  // open.
  EXPECT_TRUE((xs[0] < 200) != (xs[1] < 200)) << "one loop a box";
  EXPECT_FALSE(it.list) << "the list is freed at the end";
}

TEST_F(FaceSetTest, BooleansByVolumeAndClosedness) {
  // Both cubes have a side of 200 and a volume of 8e6; they share the cube from 100 to 200, which
  // is 1e6. That gives 7e6, 1e6 and 15e6.
  struct Case {
    const char* what;
    int16_t operation;
    double volume;
    bool closed;
  } cases[] = {
      {"difference", 1, 8e6 - 1e6, true},
      {"intersection", 2, 1e6, true},
      {"union", 3, 8e6 + 8e6 - 1e6, true},
  };
  for (const Case& c : cases) {
    SourceLayer();
    // Results reads everything on the target layer, so the previous pass has to go before this one
    // is measured.
    LyrEmpty(target_);
    SelSetClear(kSetA), SelSetClear(kSetB);
    AddBox(kSetA, {0, 0, 0, 200, 200, 200});
    AddBox(kSetB, {100, 100, 100, 300, 300, 300});
    ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, c.operation), kBoolDone) << c.what;
    EXPECT_NEAR(Volume(), c.volume, 1) << c.what;
    EXPECT_EQ(ResultsClosed(), c.closed) << c.what;
  }
}

// Every result face is a copy of the face it came from: the first solid's
// faces keep their pen, user word and attributes, each with its own copy.
TEST_F(FaceSetTest, ResultFacesKeepTheirSourceFacesAttributes) {
  // Accented text in the OEM code page, so the later comparison also covers bytes outside ASCII.
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  for (int16_t operation : {1, 2, 3}) {
    SourceLayer();
    LyrEmpty(target_);
    SelSetClear(kSetA), SelSetClear(kSetB);
    colour_ = 5, attrValue_ = czech;
    AddBox(kSetA, {0, 0, 0, 200, 200, 200});
    colour_ = 3, attrValue_.clear();
    AddBox(kSetB, {100, 100, 100, 300, 300, 300});
    ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, operation), kBoolDone);
    int fromA = 0;
    for (const TEntRec& e : Results()) {
      TAtrRec a{};
      const bool has = AtrFind(e.firstAtr, Str255("MATERIAL"), a);
      if (e.color == 5) {
        ++fromA;
        ASSERT_TRUE(has) << "operation " << operation;
        EXPECT_EQ(StrView(a.s.str), czech);
        EXPECT_EQ(e.user0, 7);
        // The same chain address in a source and a result would mean two entities sharing one set
        // of attributes.
        for (const TEntRec& src : Entities(source_)) EXPECT_FALSE(LglAddrEqual(src.firstAtr, e.firstAtr));
      } else {
        EXPECT_EQ(e.color, 3) << "operation " << operation;
        EXPECT_FALSE(has);
      }
    }
    // Without this, an operation that returned no face of the first solid would pass the loop
    // unchecked.
    EXPECT_GT(fromA, 0) << "operation " << operation;
  }
}

TEST_F(FaceSetTest, PrismThroughACube) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 200, 200, 200});
  // A prism of triangle base 400, height 120 (area 24,000) reaching 100 past the cube in y.
  AddPrism(kSetB, -100, 300, 100, 50, 170, -100, 300);
  // The slanted sides rise 120 over 200, thus 60 over the 100 that lies outside the cube on either
  // side: each cut corner is 100 * 60 / 2 = 3,000.
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 2), kBoolDone);
  // Inside the cube the triangle is cut by x = 0 and x = 200: 24,000 less two corners of 3,000.
  EXPECT_NEAR(Volume(), (24000.0 - 2 * 3000) * 200, 5);
  EXPECT_TRUE(ResultsClosed());
}

TEST_F(FaceSetTest, CoplanarFacesAreProducedOnce) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 200, 200, 200});
  AddBox(kSetB, {100, 0, 0, 300, 200, 200});
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 2), kBoolDone);
  EXPECT_NEAR(Volume(), 100.0 * 200 * 200, 1);
  // The other two are the ends: x = 100 comes from the second box and x = 200 from the first.
  EXPECT_EQ(Results().size(), 6u) << "the shared parts of four planes once each";
  EXPECT_TRUE(ResultsClosed());
}

TEST_F(FaceSetTest, TouchingAndApartCubes) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 100, 100, 100});
  AddBox(kSetB, {100, 0, 0, 200, 100, 100});  // touching at x = 100
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 2), kBoolDone);
  EXPECT_LE(Results().size(), 1u) << "no volume is shared: at most the contact face, once";
  LyrEmpty(target_);
  // Union: equal contact faces cancel (each lies inside the other), the
  // coplanar sides are merged: one closed box of six faces.
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 3), kBoolDone);
  EXPECT_EQ(Results().size(), 6u);
  EXPECT_TRUE(ResultsClosed());
  EXPECT_NEAR(Volume(), 2e6, 1);
  LyrEmpty(target_);
  // Only the second operand is replaced; the first set still holds the cube at the origin.
  SelSetClear(kSetB);
  AddBox(kSetB, {500, 500, 500, 600, 600, 600});
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 2), kBoolDone);
  EXPECT_TRUE(Results().empty()) << "apart: nothing shared";
  // The target needs no emptying here, as the intersection before it has just been shown to add
  // nothing.
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 1), kBoolDone);
  EXPECT_EQ(Results().size(), 6u) << "apart: the difference is A whole";
  for (const TEntRec& e : Results()) EXPECT_EQ(e.kind, VXEntPly);
  EXPECT_NEAR(Volume(), 1e6, 1);
}

TEST_F(FaceSetTest, ABoxOnALargerOneMakesAHoleInItsTop) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 200, 200, 100});
  AddBox(kSetB, {50, 50, 100, 150, 150, 200});
  ASSERT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 3), kBoolDone);
  const std::vector<TEntRec> r = Results();
  // Six faces of the large box and five of the small one.
  EXPECT_EQ(r.size(), 11u) << "the small box's bottom is gone";
  int holed = 0;
  for (const TEntRec& e : r) holed += !IsNil(e.ply.firstHole);
  EXPECT_EQ(holed, 1) << "the large box's top";
}

TEST_F(FaceSetTest, PastTheBoundsNothingIsWritten) {
  SourceLayer();
  // 401 upright strips crossing z = 50: more segments than a section holds.
  for (int i = 0; i < 401; ++i) {
    const float x = float(i) * 10;
    Face(kSetA, {{x, 0, 0}, {x + 5, 0, 0}, {x + 5, 0, 100}, {x, 0, 100}});
  }
  const float plane[4] = {0, 0, 1, -50};
  TVec3 pts[kSectionMaxPoints];
  // Too many segments give the same 0 as a plane that misses the set, so the count alone does not
  // tell the two apart.
  EXPECT_EQ(FaceSetSection(plane, kSetA, pts), 0);
  TSectionLoops it;
  int n = 0;
  EXPECT_FALSE(FaceSetSectionLoops(plane, kSetA, pts, it, n));
  // 4,001 faces of A subtracted: more planes than the store holds.
  SelSetClear(kSetA);
  // All these triangles lie in z = 0, so the bound is reached by the number of faces, not by that
  // of different planes.
  for (int i = 0; i < kBoolMaxPlanes + 1; ++i) {
    const float x = float(i) * 10;
    Face(kSetA, {{x, 0, 0}, {x + 5, 0, 0}, {x, 5, 0}});
  }
  AddBox(kSetB, {0, 1000, 1000, 100, 1100, 1100});
  EXPECT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 1), kBoolNoStorage);
  EXPECT_TRUE(Results().empty()) << "nothing half-written";
}

TEST_F(FaceSetTest, RefusedSetsAndUnknownOperations) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 100, 100, 100});
  Face(kSetB, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  Face(kSetB, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
  EXPECT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 2), kBoolSetBRefused) << "two members";
  EXPECT_EQ(FaceSetBoolean(kSetB, kSetA, target_, 2), kBoolSetARefused);
  TEntRec line{};
  EntInit(line, VXEntLin);
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, source_));
  SelSetAdd(kSetB, line);
  EXPECT_EQ(FaceSetBoolean(kSetA, kSetB, target_, 1), kBoolSetBRefused) << "a line among the faces";
  // Valid operations are 1 to 3; the numbers just outside are tried with a set that is accepted
  // elsewhere, so the refusal is due to the operation.
  EXPECT_EQ(FaceSetBoolean(kSetA, kSetA, target_, 0), -1);
  EXPECT_EQ(FaceSetBoolean(kSetA, kSetA, target_, 4), -1);
  EXPECT_TRUE(Results().empty());
}

TEST_F(FaceSetTest, ABreakKeepsWholeFacesAndTheNumberSaysSo) {
  SourceLayer();
  AddBox(kSetA, {0, 0, 0, 200, 200, 200});
  AddBox(kSetB, {100, 100, 100, 300, 300, 300});
  BreakGate gate;
  gate.breakAt = 1;
  SetKernelInputGate(&gate);
  // EXPECT rather than ASSERT: a failure must not leave the test before the gate is taken out
  // again, because gate is a local object.
  EXPECT_EQ(FaceSetUnion(kSetA, kSetB, target_, true), kBoolBroken);
  SetKernelInputGate(nullptr);
  // The face polled first is still processed: its pieces are whole faces.
  EXPECT_FALSE(Results().empty());
  for (const TEntRec& e : Results()) EXPECT_GE(e.ply.npnts, 3);
}

}  // namespace
