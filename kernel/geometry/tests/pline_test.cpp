// Inner polylines, holes and the measures of vertex lists and entities.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/dwg_fixture.h"

namespace {


// Checks areas, lengths, centroids and volumes against values worked out by hand, and checks that
// inner polylines and slab holes are linked, copied and deleted properly. Loop writes a vertex
// list to the drawing file of the fixture, Pline wraps such a list in a stored entity, and
// AddInner hangs a further list on that entity. The measuring calls then follow the stored
// addresses, so a record must be written before anything reads it through its address. Slab tests
// build their polygon in memory with Square, and the last test needs no drawing at all.
struct Pt {
  float x, y;
  float bulge = 0;  // an arc segment to the next point when not 0
};

class PlineTest : public DwgTest {
 protected:
  // Both addresses start at nil so that PolyvertAdd begins a new list; a second call on the same
  // variables therefore drops the earlier list from them without deleting it. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  void Loop(std::initializer_list<Pt> pts, TLglAddr& first, TLglAddr& last) {
    first = last = kNilAddr;
    for (const Pt& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {p.x, p.y, 0};
      v.bulge = p.bulge;
      // The kind follows from the bulge, so a list made here cannot hold an arc vertex with bulge
      // 0; a test that wants one has to patch the stored vertex.
      v.kind = p.bulge != 0 ? kVertArc : kVertStraight;
      ASSERT_TRUE(PolyvertAdd(v, first, last));
    }
  }
  // A polyline entity stored in the file (outer loop given).
  TEntRec Pline(std::initializer_list<Pt> pts, bool closed = true) {
    TEntRec e;
    DwgEntInit(e, VXEntPln);
    e.file = file_;
    Loop(pts, e.pln.firstVert, e.pln.lastVert);
    SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
    e.pln.pclos = closed;
    e.pln.base = 0;
    // Volume tests rely on this height: a net area of 7 gives 4 x 7 = 28. The colour and line type
    // below are what an inner polyline is later expected to have taken over.
    e.pln.hite = 4;
    e.color = 3;
    e.linetype = 2;
    e.factor = 7;
    TLglAddr own = kNilAddr;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. The
    // address must be in the record before EntChainWrite, which gets nothing but the record.
    EXPECT_TRUE(BlockChainAlloc(file_, own, 3, true));
    e.own = own;
    EXPECT_TRUE(EntChainWrite(e));
    return e;
  }
  void AddInner(TEntRec& parent, std::initializer_list<Pt> pts) {
    TEntRec in;
    TLglAddr f, l;
    Loop(pts, f, l);
    // PlineAddTo fills the new record from the parent, so the vertex addresses can only be set
    // afterwards and need the PlinePut below to reach the file.
    ASSERT_TRUE(PlineAddTo(parent, in));
    in.pln.firstVert = f;
    in.pln.lastVert = l;
    ASSERT_TRUE(PlinePut(in));
    // Rereads the parent, so the caller's copy is replaced by what the file holds, including the
    // first and last inner addresses.
    ASSERT_TRUE(EntChainRead(file_, parent.own, parent));
  }
};

// ---- Signed areas ------------------------------------------------------------------------

struct AreaCase {
  const char* name;
  std::vector<Pt> pts;
  // Positive for a counterclockwise outline, negative for a clockwise one; the segment from the
  // last point back to the first is implied.
  float area;
};

class AreaTable : public PlineTest, public testing::WithParamInterface<AreaCase> {};

// Builds its list in place because the case holds a vector, while Loop accepts only an initializer
// list.
TEST_P(AreaTable, SignedAreaOfTheOutline) {
  TLglAddr f, l;
  f = l = kNilAddr;
  for (const Pt& p : GetParam().pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = {p.x, p.y, 0};
    v.bulge = p.bulge;
    v.kind = p.bulge != 0 ? kVertArc : kVertStraight;
    ASSERT_TRUE(PolyvertAdd(v, f, l));
  }
  float a;
  // With the Empty case both addresses are still nil here, and the area must come out as 0.
  PolyvertArea(f, l, a);
  EXPECT_NEAR(a, GetParam().area, 1e-4);
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and its sign gives
// the direction. In HalfDiscCcw the two chords along y = 0 enclose nothing, and the whole pi / 2
// comes from the arc. The bulged square has a side of 2 as its diameter, hence radius 1 and 4 + pi
// / 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaTable,
    testing::Values(AreaCase{"UnitSquareCcw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                    AreaCase{"UnitSquareCw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1},
                    AreaCase{"TriangleCcw", {{0, 0}, {4, 0}, {0, 3}}, 6},
                    AreaCase{"HalfDiscCcw", {{1, 0, 1}, {-1, 0}}, std::numbers::pi_v<float> / 2},
                    AreaCase{"HalfDiscCw", {{-1, 0, -1}, {1, 0}}, -std::numbers::pi_v<float> / 2},
                    AreaCase{"DiscOfTwoHalves", {{1, 0, 1}, {-1, 0, 1}}, std::numbers::pi_v<float>},
                    AreaCase{"SquareWithBulgedSide",  // 2x2 square, the right side bulged out by a half disc
                             {{0, 0}, {2, 0, 1}, {2, 2}, {0, 2}},
                             4 + std::numbers::pi_v<float> / 2},
                    AreaCase{"ZeroBulgeArcIsStraight", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                    AreaCase{"Empty", {}, 0}),
    [](const testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.name); });

TEST_F(PlineTest, ZeroBulgeOnAnArcVertexIsStraight) {
  TLglAddr f, l;
  Loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, f, l);
  TPolyvertRec v;
  // The third argument is the first vertex of the list; here the vertex read is that first vertex
  // itself.
  ASSERT_TRUE(PolyvertGet(v, f, f));
  v.kind = kVertArc;  // arc kind, bulge 0
  ASSERT_TRUE(PolyvertUpdate(v));
  float a, len;
  PolyvertArea(f, l, a);
  PolyvertLength(f, l, len);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(len, 4);
  TVec3 c, m;
  float ca = 0;
  PolyvertCentroid(f, l, ca, false, true, c, m);
  EXPECT_NEAR(c.x, 0.5f, 1e-5);
  EXPECT_NEAR(c.y, 0.5f, 1e-5);
}

// The vector (a, b, c) stands for a x + b y + c integrated over the outline. For y over the upper
// unit half disc that is 2 x 1/3 = 2/3, and the clockwise outline must give the same sign, unlike
// PolyvertArea.
TEST_F(PlineTest, PlaneIntegralOfTheHalfDiscInBothDirections) {
  TLglAddr f, l;
  float out;
  Loop({{1, 0, 1}, {-1, 0}}, f, l);
  PolyvertPlaneIntegral(f, TVec3{0, 1, 0}, out);
  EXPECT_NEAR(out, 2.0f / 3, 1e-4);
  Loop({{-1, 0, -1}, {1, 0}}, f, l);
  PolyvertPlaneIntegral(f, TVec3{0, 1, 0}, out);
  EXPECT_NEAR(out, 2.0f / 3, 1e-4);
  PolyvertPlaneIntegral(f, TVec3{0, 0, 2}, out);  // 2 x area
  EXPECT_NEAR(out, std::numbers::pi_v<float>, 1e-4);
  PolyvertPlaneIntegral(f, TVec3{1, 0, 0}, out);  // symmetric in x
  EXPECT_NEAR(out, 0, 1e-4);
}

// The closing chord counts: pi for the arc plus 2 for the diameter. A negative bulge must not make
// the length negative.
TEST_F(PlineTest, LengthsOfArcsAndLines) {
  TLglAddr f, l;
  Loop({{1, 0, 1}, {-1, 0}}, f, l);
  float len;
  PolyvertLength(f, l, len);
  EXPECT_NEAR(len, std::numbers::pi_v<float> + 2, 1e-4);
  Loop({{-1, 0, -1}, {1, 0}}, f, l);
  PolyvertLength(f, l, len);
  EXPECT_NEAR(len, std::numbers::pi_v<float> + 2, 1e-4);
}

TEST_F(PlineTest, CentroidTakesArcsAsChordsWithAtLeastOneStep) {
  TLglAddr f, l;
  Loop({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, f, l);
  float area = 0;
  TVec3 c, m;
  PolyvertCentroid(f, l, area, false, true, c, m);
  EXPECT_FLOAT_EQ(area, 4);
  EXPECT_NEAR(c.x, 1, 1e-5);
  EXPECT_NEAR(c.y, 1, 1e-5);
  // Subtracting the same outline leaves nothing: the centroid is zero.
  PolyvertCentroid(f, l, area, false, false, c, m);
  EXPECT_NEAR(area, 0, 1e-5);
  // Compared exactly: with no area left a division would give garbage, so the zero has to be set
  // on purpose.
  EXPECT_EQ(c.x, 0);
  // A half disc: 4 / (3 pi) above its diameter, up to the chord error.
  Loop({{1, 0, 1}, {-1, 0}}, f, l);
  PolyvertCentroid(f, l, area, false, true, c, m);
  // The tolerance allows for the chords: 36 steps of 5 degrees give 18 x sin(5 degrees) = 1.5688
  // against 1.5708.
  EXPECT_NEAR(area, std::numbers::pi_v<float> / 2, 0.01);
  EXPECT_NEAR(c.y, 4 / (3 * std::numbers::pi_v<float>), 0.01);
  // A 1-degree arc still takes one full 5-degree step: the chord goes
  // beyond the arc's end, so the area differs from the exact one.
  const float b = std::tan(std::numbers::pi_v<float> / 180 / 4);
  Loop({{1, 0, b}, {std::cos(std::numbers::pi_v<float> / 180), std::sin(std::numbers::pi_v<float> / 180)}}, f, l);
  float exact;
  PolyvertArea(f, l, exact);
  PolyvertCentroid(f, l, area, false, true, c, m);
  EXPECT_GT(std::fabs(area - exact), 10 * std::fabs(exact));
}

TEST_F(PlineTest, LinearRange) {
  float mn, mx;
  // An empty list leaves the range inverted, minimum above maximum, so a caller can tell that no
  // point was seen.
  PolyvertLinearRange(kNilAddr, TVec3{1, 0, 0}, mn, mx);
  EXPECT_EQ(mn, 1e25f);
  EXPECT_EQ(mx, -1e25f);
  TLglAddr f, l;
  Loop({{1, 0, 1}, {-1, 0}}, f, l);
  // The third component is a constant added to y, not a factor of z: the vertices all lie at z =
  // 0, yet the results are 5 and 6.
  PolyvertLinearRange(f, TVec3{0, 1, 5}, mn, mx);
  EXPECT_NEAR(mx, 6, 1e-3);  // the top of the arc
  EXPECT_NEAR(mn, 5, 1e-3);  // the straight vertex (-1, 0)
}

// ---- Polylines with inner polylines ---------------------------------------------------

TEST_F(PlineTest, InnerPolylinesLinkAndReadBack) {
  TEntRec p = Pline({{0, 0}, {5, 0}, {5, 2}, {0, 2}});
  AddInner(p, {{1, 1}, {2, 1}, {2, 1.5f}});
  EXPECT_EQ(dwg_.updates, 1);  // the parent was rewritten
  EXPECT_TRUE(LglAddrEqual(p.pln.firstHole, p.pln.lastHole));
  TEntRec in;
  ASSERT_TRUE(PlineGetFrom(in, p.pln.firstHole, file_));
  EXPECT_EQ(in.kind, VXEntPln);
  // AddInner sets neither colour, line type, closed flag nor height, so these values show what is
  // inherited from the parent; the layer is left nil.
  EXPECT_EQ(in.color, 3);
  EXPECT_EQ(in.linetype, 2);
  EXPECT_TRUE(in.pln.pclos);
  EXPECT_TRUE(IsNil(in.layer));
  EXPECT_TRUE(IsNil(in.pln.firstHole) && IsNil(in.pln.lastHole));
  EXPECT_FLOAT_EQ(in.pln.hite, 4);
  EXPECT_EQ(PolyvertCountIn(file_, in.pln.firstVert), 3);
  AddInner(p, {{3, 1}, {4, 1}, {4, 1.5f}});
  TEntRec second;
  ASSERT_TRUE(PlineGetFrom(second, p.pln.lastHole, file_));
  EXPECT_TRUE(LglAddrEqual(second.prev, p.pln.firstHole));
  // Read again because adding the second polyline changed the next address of the first one in the
  // file.
  ASSERT_TRUE(PlineGetFrom(in, p.pln.firstHole, file_));
  EXPECT_TRUE(LglAddrEqual(in.next, p.pln.lastHole));
}

TEST_F(PlineTest, NextLoopWalksOuterThenInner) {
  TEntRec p = Pline({{0, 0}, {5, 0}, {5, 2}});
  // A walk starts with the cursor at the entity's own address, which makes the first call return
  // the outer loop.
  TLglAddr cursor = p.own, f, l;
  ASSERT_TRUE(PlineNextLoop(p, cursor, f, l));
  EXPECT_TRUE(LglAddrEqual(f, p.pln.firstVert));
  EXPECT_FALSE(PlineNextLoop(p, cursor, f, l));
  AddInner(p, {{1, 1}, {2, 1}, {2, 1.5f}});
  // The finished cursor has to be set back to the entity before a new walk.
  cursor = p.own;
  int loops = 0;
  while (PlineNextLoop(p, cursor, f, l)) ++loops;
  EXPECT_EQ(loops, 2);
}

struct HoleAreaCase {
  const char* name;
  bool outerCcw, holeCcw;
  float area;
};
class HoleAreaTable : public PlineTest, public testing::WithParamInterface<HoleAreaCase> {};

// The outline measures 5 x 2 = 10 and the hole 3 x 1 = 3. The result keeps the sign of the outline
// and loses the hole's size whichever way the hole runs; adding signed areas would give 13 for
// CcwCcw instead of 7.
TEST_P(HoleAreaTable, OutlineOfTenWithAHoleOfThree) {
  const HoleAreaCase& c = GetParam();
  TEntRec p = c.outerCcw ? Pline({{0, 0}, {5, 0}, {5, 2}, {0, 2}}) : Pline({{0, 0}, {0, 2}, {5, 2}, {5, 0}});
  if (c.holeCcw) AddInner(p, {{1, 0.5f}, {4, 0.5f}, {4, 1.5f}, {1, 1.5f}});
  else AddInner(p, {{1, 0.5f}, {1, 1.5f}, {4, 1.5f}, {4, 0.5f}});
  float a;
  ASSERT_TRUE(PlineArea(p, a, true));
  EXPECT_NEAR(a, c.area, 1e-4);
  ASSERT_TRUE(PlineArea(p, a, false));
  EXPECT_NEAR(a, c.outerCcw ? 10 : -10, 1e-4);
  float vol;
  ASSERT_TRUE(PlineVolume(p, vol, true));
  // Volume is positive even for a clockwise outline: area -7 and height 4 give 28.
  EXPECT_NEAR(vol, 4 * std::fabs(c.area), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoleAreaTable,
                         testing::Values(HoleAreaCase{"CcwCcw", true, true, 7},
                                         HoleAreaCase{"CcwCw", true, false, 7},
                                         HoleAreaCase{"CwCcw", false, true, -7},
                                         HoleAreaCase{"CwCw", false, false, -7}),
                         [](const testing::TestParamInfo<HoleAreaCase>& i) { return std::string(i.param.name); });

TEST_F(PlineTest, OpenPolylineAreaFailsAndLengthDropsTheClosingSegment) {
  TEntRec p = Pline({{0, 0}, {3, 0}, {3, 4}}, false);
  // Starts at a nonzero value so that the check after the failed call proves the result is set to
  // 0.
  float a = 5;
  EXPECT_FALSE(PlineArea(p, a, true));
  EXPECT_EQ(a, 0);
  float len;
  ASSERT_TRUE(PlineLength(p, len, true));
  // Open, the sides are 3 + 4 = 7; closed, the side back to the start adds 5 and makes 12.
  EXPECT_FLOAT_EQ(len, 7);
  p.pln.pclos = 1;
  ASSERT_TRUE(PlineLength(p, len, false));
  EXPECT_FLOAT_EQ(len, 12);
  // The closed flag was changed only in memory, and AddInner rereads the entity. The 16 expected
  // below is 12 + 4, so adding the inner polyline must also write the flag; an open outline would
  // give 11.
  AddInner(p, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
  ASSERT_TRUE(PlineLength(p, len, true));
  EXPECT_FLOAT_EQ(len, 16);
  TEntRec line;
  DwgEntInit(line, VXEntLin);
  EXPECT_FALSE(PlineLength(line, len, true));
}

TEST_F(PlineTest, DeleteInnerPolylines) {
  TEntRec p = Pline({{0, 0}, {5, 0}, {5, 2}});
  AddInner(p, {{1, 1}, {2, 1}, {2, 1.5f}});
  TEntRec in;
  ASSERT_TRUE(PlineGetFrom(in, p.pln.firstHole, file_));
  // Set only in this copy and not written, so PlineDelete must take the attributes from the record
  // it is handed.
  in.firstAtr = in.lastAtr = MakeLglAddr(1, 4064);
  const TLglAddr firstVert = in.pln.firstVert;
  ASSERT_TRUE(PlineDelete(p, in));
  EXPECT_TRUE(IsNil(p.pln.firstHole) && IsNil(p.pln.lastHole));
  EXPECT_FALSE(BlockInUse(file_, firstVert));  // its vertices went with it
  EXPECT_EQ(dwg_.atrDeleted.size(), 1u);
  AddInner(p, {{1, 1}, {2, 1}, {2, 1.5f}});
  AddInner(p, {{3, 1}, {4, 1}, {4, 1.5f}});
  PlineDeleteAll(p);
  EXPECT_TRUE(IsNil(p.pln.firstHole) && IsNil(p.pln.lastHole));
}

TEST_F(PlineTest, CopyInnerPolylinesWithVerticesAndAttributes) {
  TEntRec p = Pline({{0, 0}, {5, 0}, {5, 2}});
  AddInner(p, {{1, 1}, {2, 1}, {2, 1.5f}});
  TEntRec in;
  ASSERT_TRUE(PlineGetFrom(in, p.pln.firstHole, file_));
  in.pln.Typ = 2;
  // Nonzero in the source, so the 0 found in the copy shows a reset, whereas Typ is carried over.
  in.pln.Voids = 1;
  in.firstAtr = in.lastAtr = MakeLglAddr(3, 64);
  // PlineCopyList gets only addresses and reads the records from the file, so the changes must be
  // written first.
  ASSERT_TRUE(PlinePut(in));
  TLglAddr f = kNilAddr, l = kNilAddr;
  ASSERT_TRUE(PlineCopyList(p.pln.firstHole, p.pln.lastHole, f, l, file_, file_));
  TEntRec copy;
  ASSERT_TRUE(PlineGetFrom(copy, f, file_));
  EXPECT_FALSE(LglAddrEqual(copy.own, in.own));
  EXPECT_EQ(copy.pln.Typ, 2);
  EXPECT_EQ(copy.pln.Voids, 0);
  EXPECT_EQ(PolyvertCountIn(file_, copy.pln.firstVert), 3);
  // The copy needs vertices of its own: deleting a polyline deletes its vertices too, and a shared
  // list would vanish with either one.
  EXPECT_FALSE(LglAddrEqual(copy.pln.firstVert, in.pln.firstVert));
  ASSERT_EQ(dwg_.atrCopied.size(), 1u);
  // Differs from the (3, 64) of the source, so the copy refers to its own attributes.
  EXPECT_TRUE(LglAddrEqual(copy.firstAtr, MakeLglAddr(1, 4064)));
  // A failing attribute copy must fail the whole call.
  dwg_.failAtrCopy = true;
  EXPECT_FALSE(PlineCopyList(p.pln.firstHole, p.pln.lastHole, f, l, file_, file_));
}

// ---- Polygons, slabs, holes -----------------------------------------------------------

TEntRec Square(int16_t kind, float x0, float y0, float size, float z = 0) {
  TEntRec e;
  DwgEntInit(e, kind);
  e.ply.npnts = 4;
  e.ply.poly[0] = {x0, y0, z};
  e.ply.poly[1] = {x0 + size, y0, z};
  e.ply.poly[2] = {x0 + size, y0 + size, z};
  e.ply.poly[3] = {x0, y0 + size, z};
  for (int i = 0; i < 4; ++i) e.ply.isln[i] = 1;
  // The thickness is stored as a point, the first corner raised by 3, and not as a length.
  e.ply.thick = {x0, y0, z + 3};
  SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
  return e;
}

TEST_F(PlineTest, HolesOfASlab) {
  TEntRec slab = Square(VXEntSlb, 0, 0, 10);
  slab.file = file_;
  TLglAddr own = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, own, int16_t(EntChunkCount(slab)), true));
  slab.own = own;
  ASSERT_TRUE(EntChainWrite(slab));
  // A triangle hole: an odd point count.
  TEntRec hole;
  DwgEntInit(hole, VXEntVod);
  hole.ply.npnts = 3;
  hole.ply.poly[0] = {1, 1, 0};
  hole.ply.poly[1] = {4, 1, 0};
  hole.ply.poly[2] = {1, 3, 0};
  // Mixed flags, so that a flag stored or read at the wrong index shows up.
  hole.ply.isln[0] = 1, hole.ply.isln[1] = 0, hole.ply.isln[2] = 1;
  ASSERT_TRUE(HoleAddTo(slab, hole));
  EXPECT_TRUE(LglAddrEqual(slab.ply.firstHole, slab.ply.lastHole));
  TEntRec back;
  ASSERT_TRUE(HoleGetFrom(back, slab.ply.firstHole, file_));
  EXPECT_EQ(back.ply.npnts, 3);
  EXPECT_EQ(back.ply.isln[1], 0);
  EXPECT_EQ(back.ply.isln[2], 1);
  EXPECT_FLOAT_EQ(back.ply.poly[2].y, 3);
  EXPECT_FLOAT_EQ(back.ply.thick.z, 3);  // the slab's thickness carried to the hole's first point
  EXPECT_FLOAT_EQ(back.ply.thick.x, 1);
  EXPECT_EQ(HoleCount(slab), 1);
  EXPECT_EQ(EntChunkCount(back), HoleChunkCount(3));

  float a, per, vol;
  ASSERT_TRUE(EntPolygonArea(slab, a, true));
  // The triangle has legs 3 and 2 and area 3, so 100 - 3 = 97 remains; times the thickness 3 this
  // gives the volume of 291 below.
  EXPECT_NEAR(a, 97, 1e-3);
  ASSERT_TRUE(EntPolygonArea(slab, a, false));
  EXPECT_NEAR(a, 100, 1e-3);
  ASSERT_TRUE(PolygonPerimeter(slab, per, true));
  // Holes add to the perimeter: 40 for the square, then 3, 2 and the hypotenuse.
  EXPECT_NEAR(per, 40 + 3 + 2 + std::sqrt(13.0f), 1e-3);
  ASSERT_TRUE(SlabVolume(slab, vol, true));
  EXPECT_NEAR(vol, 291, 1e-2);
  TEntRec poly = Square(VXEntPly, 0, 0, 2);
  // A plain polygon is refused although it has a thickness point, and the volume is set to 0.
  EXPECT_FALSE(SlabVolume(poly, vol, false));
  EXPECT_EQ(vol, 0);

  TLglAddr f = kNilAddr, l = kNilAddr;
  ASSERT_TRUE(HoleCopyList(slab.ply.firstHole, slab.ply.lastHole, f, l, file_, file_));
  EXPECT_FALSE(LglAddrEqual(f, slab.ply.firstHole));
  HoleDeleteAll(slab);
  EXPECT_TRUE(IsNil(slab.ply.firstHole) && IsNil(slab.ply.lastHole));
  EXPECT_EQ(HoleCount(slab), 0);
}

TEST(Measures, SkewBoxAndPolygon3DArea) {
  TEntRec b{};
  b.kind = VXEntBlk;
  // The first point is the shared corner and the others end the three edges from it: 2 x 3 x 4 =
  // 24, with faces of 6, 12 and 8 counted twice.
  b.blk.spnt1 = {0, 0, 0};
  b.blk.spnt2 = {2, 0, 0};
  b.blk.spnt3 = {0, 3, 0};
  b.blk.spnt4 = {0, 0, 4};
  float s = -1, v = -1;
  ASSERT_TRUE(SkewBoxMeasure(b, s, v));
  EXPECT_FLOAT_EQ(v, 24);
  EXPECT_FLOAT_EQ(s, 2 * (6 + 12 + 8));
  TEntRec l{};
  l.kind = VXEntLin;
  EXPECT_FALSE(SkewBoxMeasure(l, s, v));
  // On refusal the results stay as they were, unlike SlabVolume and PlineArea, which set theirs to
  // 0.
  EXPECT_FLOAT_EQ(v, 24);  // untouched

  TEntRec p = Square(VXEntPly, 0, 0, 2, 5);
  EXPECT_NEAR(Polygon3DArea(p), 4, 1e-5);
  // With all points equal the polygon has no normal, and the area must still be 0 and not NaN.
  for (auto& q : p.ply.poly) q = {1, 1, 1};
  EXPECT_EQ(Polygon3DArea(p), 0);
  p.ply.npnts = 2;
  EXPECT_EQ(Polygon3DArea(p), 0);
}

}  // namespace
