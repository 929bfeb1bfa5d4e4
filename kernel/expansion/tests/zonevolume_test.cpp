// The common area of two closed polylines as zone pieces, and the measuring,
// labelling, rejecting and merging of the pieces, on small drawings made in
// the test.
#include "kernel/expansion/areas/zonevolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/plineisect.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/pline_support.h"

namespace {

// The three coefficients stand for z = p[0] * x + p[1] * y + p[2].
const float kFlat[3] = {0, 0, 100};  // z = 100 over the base level

// Sets up a zone layer and a volume layer, and holds the parameters shared by successive
// PlineIntersect calls. The pieces appear on the layer zp_.Layer while VolumeSum and AreaSum add
// up in zp_, so a test can check both sides of one result.
class ZoneVolumeTest : public DrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DrawingTest::Messages();
    m[4921] = "ZONA";
    m[4922] = "STRECHA";
    m[4923] = "PLOCHA_SIKM";
    m[4926] = "VYSKA_MAX";
    m[4927] = "VYSKA_MIN";
    m[4928] = "VYSKA_PRUM";
    m[6407] = "Objem zony";
    m[6408] = "Preruseno";
    m[6577] = "Zadna plocha";
    return m;
  }
  void SetUp() override {
    DrawingTest::SetUp();
    SetPixelSize(0.01f);
    TLyrRec l;
    ASSERT_TRUE(GetCurrentLyr(l));
    // The current layer is made the CON layer of zone 1 before the VOL layer of the same zone is
    // requested. The sources therefore lie on one layer and the pieces on another, and OnLayer can
    // count them apart.
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("1"), ShortStr<3>("CON"), ShortStr<8>("CON")));
    TLyrRec vol;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>("VOL"), true, vol));
    ZoneParamsInit(zp_);
    zp_.Layer = vol.own;
    // A limit far above the test areas, so that pieces are rejected only where a test lowers it.
    zp_.AreaLimit = 1e9f;
  }
  TEntRec Pline(const std::vector<TVec3>& pts, const std::vector<float>& bulges = {}) {
    return AddClosedPline(pts, bulges);
  }
  TEntRec Square(float x0, float y0, float s, bool cw = false) {
    if (cw) return Pline({{x0, y0, 0}, {x0, y0 + s, 0}, {x0 + s, y0 + s, 0}, {x0 + s, y0, 0}});
    return Pline({{x0, y0, 0}, {x0 + s, y0, 0}, {x0 + s, y0 + s, 0}, {x0, y0 + s, 0}});
  }
  std::vector<TEntRec> OnLayer(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    TEntScan scan;
    ScanInit(scan);
    ScanSetLayer(scan, layer);
    TEntRec e;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      // The record must be read before the loop step, because ScanNext goes on from e.
      EXPECT_TRUE(EntGet(e, a));
      out.push_back(e);
    }
    return out;
  }
  static int VertCount(const TEntRec& pl) {
    int n = 0;
    TPolyvertRec v;
    // The count stops at 100, so a chain that loops fails the comparison instead of hanging the
    // test.
    for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && n < 100 && PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file);
         a = v.next)
      ++n;
    return n;
  }
  static bool Atr(const TEntRec& e, const char* name, TAtrRec& a) {
    // The search starts at the attribute address held in e, so e must have been read after the
    // attributes were added.
    return AtrFindFrom(e.file, e.firstAtr, ShortStr<12>(name), a);
  }
  TZoneParams zp_;
};

TEST_F(ZoneVolumeTest, IntersectionPieces) {
  struct Case {
    const char* what;
    std::vector<TVec3> a, b;
    size_t pieces;
    int verts;
    float area;
  } cases[] = {
      {"overlap in a smaller square", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
       {{50, 50, 0}, {150, 50, 0}, {150, 150, 0}, {50, 150, 0}}, 1, 4, 2500},
      {"clockwise outlines overlap the same", {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}},
       {{50, 50, 0}, {50, 150, 0}, {150, 150, 0}, {150, 50, 0}}, 1, 4, 2500},
      {"A inside B", {{20, 20, 0}, {40, 20, 0}, {40, 40, 0}, {20, 40, 0}},
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 1, 4, 400},
      {"B inside A", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
       {{20, 20, 0}, {50, 20, 0}, {50, 40, 0}, {20, 40, 0}}, 1, 4, 600},
      {"disjoint", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       {{50, 50, 0}, {60, 50, 0}, {60, 60, 0}, {50, 60, 0}}, 0, 0, 0},
      {"touching at one corner", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}, 0, 0, 0},
      {"one vertex each", {{5, 5, 0}}, {{5, 5, 0}}, 0, 0, 0},
      {"a cross of two bars gives the middle", {{0, 40, 0}, {100, 40, 0}, {100, 60, 0}, {0, 60, 0}},
       {{40, 0, 0}, {60, 0, 0}, {60, 100, 0}, {40, 100, 0}}, 1, 4, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLyrRec vol;
    ASSERT_TRUE(GetLyr(zp_.Layer, vol));
    // Pieces of the former case would otherwise be counted again.
    ASSERT_TRUE(LyrEmpty(zp_.Layer));
    // Counted anew for each case, since cases without pieces leave their two sources in the
    // drawing.
    const size_t before = OnLayer(DwgCurLayer()).size();
    TEntRec a = Pline(c.a), b = Pline(c.b);
    PlineIntersect(a, b, kFlat, zp_, ShortStr<80>("ZONE:1"), ShortStr<80>("ROOF:7"));
    // The sources are unchanged and the copies are gone.
    EXPECT_EQ(OnLayer(DwgCurLayer()).size(), before + 2);
    ASSERT_TRUE(EntGet(a, a.own) && EntGet(b, b.own));
    EXPECT_EQ(VertCount(a), int(c.a.size()));
    EXPECT_EQ(VertCount(b), int(c.b.size()));
    auto pieces = OnLayer(zp_.Layer);
    ASSERT_EQ(pieces.size(), c.pieces);
    if (c.pieces == 0) continue;
    const TEntRec& p = pieces[0];
    EXPECT_EQ(VertCount(p), c.verts);
    float area = 0;
    PolyvertArea(p.pln.firstVert, p.pln.lastVert, area);
    // The area is signed, so a positive value shows that the piece runs counter-clockwise even
    // when both sources run clockwise.
    EXPECT_NEAR(area, c.area, 0.5f);  // counter-clockwise
    EXPECT_NEAR(p.pln.hite, 100, 1e-3);
    TAtrRec at;
    ASSERT_TRUE(Atr(p, "ZONA", at));
    // The stored text has a part in front of the given label, so the comparison starts at the
    // first colon.
    EXPECT_EQ(StrStd(at.s.str).substr(StrStd(at.s.str).find(':')), ":ZONE:1");
    ASSERT_TRUE(Atr(p, "STRECHA", at));
    ASSERT_TRUE(Atr(p, "PLOCHA_SIKM", at));
    // On a level plane the sloped area equals the plan area.
    EXPECT_NEAR(at.rl, c.area, 0.5f);
    EntDelete(a), EntDelete(b);
  }
}

// The larger square encloses the first, so the piece is the whole square. Its volume is 10000 * 5
// = 50000, and its sloped area is 10000 * sqrt(1 + 0.1 * 0.1), about 10050. The mean height is
// stored as the height of the piece.
TEST_F(ZoneVolumeTest, SlopedPieceMeasuresItsHeightsAndSums) {
  // z = x / 10 over the square 0..100: heights 0..10, mean 5.
  const float plane[3] = {0.1f, 0, 0};
  TEntRec a = Square(0, 0, 100), b = Square(-50, -50, 300);
  ASSERT_TRUE(PlineIntersect(a, b, plane, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2")));
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].pln.hite, 5, 1e-2);
  TAtrRec at;
  ASSERT_TRUE(Atr(pieces[0], "VYSKA_MAX", at));
  EXPECT_NEAR(at.rl, 10, 1e-2);
  ASSERT_TRUE(Atr(pieces[0], "VYSKA_MIN", at));
  EXPECT_NEAR(at.rl, 0, 1e-2);
  ASSERT_TRUE(Atr(pieces[0], "VYSKA_PRUM", at));
  EXPECT_NEAR(at.rl, 5, 1e-2);
  EXPECT_NEAR(zp_.VolumeSum, 50000, 5);
  EXPECT_NEAR(zp_.AreaSum, 10000 * std::sqrt(1.01f), 1);
}

TEST_F(ZoneVolumeTest, PieceRejectedByTheAreaLimitIsDeleted) {
  zp_.AreaLimit = 2000;  // the 2500 overlap reaches it
  TEntRec a = Square(0, 0, 100), b = Square(50, 50, 100);
  PlineIntersect(a, b, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2"));
  EXPECT_TRUE(OnLayer(zp_.Layer).empty());
  EXPECT_EQ(zp_.VolumeSum, 0);
  EXPECT_EQ(zp_.AreaSum, 0);
  // Inside one another: the whole outline is rejected the same way.
  TEntRec c = Square(60, 60, 50);
  PlineIntersect(c, b, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2"));
  EXPECT_TRUE(OnLayer(zp_.Layer).empty());
}

// The failure must also undo the working copies: the source layer keeps its count, the volume
// layer stays empty and the sum does not move.
TEST_F(ZoneVolumeTest, PieceThatCannotBeStoredLeavesNothing) {
  TEntRec a = Square(0, 0, 100), b = Square(50, 50, 100);
  const size_t before = OnLayer(DwgCurLayer()).size();
  const TLglAddr vol = zp_.Layer;
  SetNil(zp_.Layer);  // no layer takes the piece
  EXPECT_FALSE(PlineIntersect(a, b, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2")));
  EXPECT_EQ(OnLayer(DwgCurLayer()).size(), before);
  EXPECT_TRUE(OnLayer(vol).empty());
  EXPECT_EQ(zp_.VolumeSum, 0);
}

TEST_F(ZoneVolumeTest, NoLabelsLeavesOutTheFaceLabelAndSlopedArea) {
  zp_.NoLabels = 1;
  TEntRec a = Square(0, 0, 100), b = Square(50, 50, 100);
  PlineIntersect(a, b, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2"));
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  TAtrRec at;
  EXPECT_FALSE(Atr(pieces[0], "STRECHA", at));
  EXPECT_FALSE(Atr(pieces[0], "PLOCHA_SIKM", at));
  EXPECT_TRUE(Atr(pieces[0], "ZONA", at));
}

// The second call works on the same zp_, so its result is taken off the sums of the first: 100 *
// 100 * 100 minus 10 * 10 * 100. The hole does not stay as a piece of its own but is merged into
// the first one.
TEST_F(ZoneVolumeTest, HolePieceIsSubtractedAndBecomesAnInnerPolyline) {
  TEntRec face = Square(0, 0, 100), zone = Square(-10, -10, 200);
  ASSERT_TRUE(PlineIntersect(face, zone, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2")));
  EXPECT_NEAR(zp_.VolumeSum, 1e6f, 10);
  zp_.SubtractMode = 1;
  TEntRec hole = Square(20, 20, 10);
  ASSERT_TRUE(PlineIntersect(face, hole, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2")));
  EXPECT_NEAR(zp_.VolumeSum, 1e6f - 1e4f, 10);
  EXPECT_NEAR(zp_.AreaSum, 1e4f - 100, 0.5f);
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  float withHoles = 0;
  ASSERT_TRUE(PlineArea(pieces[0], withHoles, true));
  // Compared without the sign, as only the size 10000 - 100 matters here.
  EXPECT_NEAR(std::fabs(withHoles), 9900, 0.5f);
  EXPECT_NEAR(pieces[0].pln.hite, 100, 1e-2);
}

TEST_F(ZoneVolumeTest, ArcsCrossingTwiceSplitAtBothPoints) {
  // A half-disc bulging to the right over x = 0..: its arc crosses the
  // square's left side twice.
  TEntRec a = Pline({{-50, -40, 0}, {-50, 40, 0}}, {0, -1});  // up, then a half circle back on the right
  TEntRec b = Square(-30, -100, 200);
  ASSERT_TRUE(PlineIntersect(a, b, kFlat, zp_, ShortStr<80>("Z:1"), ShortStr<80>("R:2")));
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  float area = 0;
  PolyvertArea(pieces[0].pln.firstVert, pieces[0].pln.lastVert, area);
  // The circle of radius 40 about (-50, 0), cut at x = -30: a circular
  // segment of height 20.
  const float r = 40, h = 20;
  // With r = 40 and h = 20 this is 1600 * acos(0.5) - 20 * sqrt(1200), about 983. The arc meets x
  // = -30 at y = 34.6 and y = -34.6.
  const float seg = r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
  EXPECT_NEAR(area, seg, 2);
}

// Adds the ROF layer of zone 1, from which ZoneVolumeRoof takes its faces, so these tests run the
// path from a zone and its roof to the pieces and sums.
class ZoneRoofTest : public ZoneVolumeTest {
 protected:
  void SetUp() override {
    ZoneVolumeTest::SetUp();
    TLyrRec roof;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>("ROF"), true, roof));
    roof_ = roof.own;
  }
  TEntRec Face(const std::vector<TVec3>& pts, int16_t kind = VXEntPly) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    // The thickness of a slab is given as a point, here 30 below the first corner, and not as a
    // vector.
    if (kind == VXEntSlb) e.ply.thick = TVec3{pts[0].x, pts[0].y, pts[0].z - 30};
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
    EXPECT_TRUE(EntAdd(e, TLineAttr{5, 1, 1, 0, 314.96f, 0}, roof_));
    return e;
  }
  TEntRec Zone(float base, float hite) {
    TEntRec z = Square(0, 0, 100);
    z.pln.base = base, z.pln.hite = hite;
    // The heights are changed after the polyline was added, so they must be stored for reads from
    // the drawing to see them.
    EXPECT_TRUE(EntUpdate(z));
    return z;
  }
  TLglAddr roof_;
};

TEST_F(ZoneRoofTest, NoRoofFaceShowsTheMessageAndFails) {
  TEntRec z = Zone(0, 300);
  // Starts at 1 so that the zero below shows that the failed call resets the volume.
  float v = 1, a = 1;
  EXPECT_FALSE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  EXPECT_EQ(v, 0);
  ASSERT_FALSE(panels_.info.empty());
  EXPECT_EQ(panels_.info.back(), "Zadna plocha");
}

TEST_F(ZoneRoofTest, FaceCrossingTheTopGivesASlopedAndAFlatPiece) {
  TEntRec z = Zone(0, 300);
  // z = 4 x: it crosses the top level 300 at x = 75.
  Face({{0, -10, 0}, {100, -10, 400}, {100, 110, 400}, {0, 110, 0}});
  float v = 0, a = 0;
  ASSERT_TRUE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  // Up to x = 75 the mean height is 150, which gives 7500 * 150 = 1125000. Beyond that the zone's
  // top caps the face: 2500 * 300 = 750000.
  EXPECT_NEAR(v, 2 * 75 * 75 * 100 + 25 * 100 * 300, 200);
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 2u);
  int labelled = 0;
  TAtrRec at;
  for (const auto& p : pieces) labelled += Atr(p, "STRECHA", at) ? 1 : 0;
  // Just one of the two pieces carries the face label.
  EXPECT_EQ(labelled, 1);
  // Clearing the layer on the next run leaves only the new pieces.
  ASSERT_TRUE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  EXPECT_EQ(OnLayer(zp_.Layer).size(), 2u);
}

TEST_F(ZoneRoofTest, HoleOfTheZoneIsSubtracted) {
  TEntRec z = Zone(0, 300);
  TEntRec inner;
  PlineInitFrom(z, inner);
  // The inner polyline is added to the zone first and gets its vertices afterwards. PlinePut then
  // stores the vertex ends and the closed flag, and the zone is read again because its list of
  // holes has changed.
  ASSERT_TRUE(PlineAddTo(z, inner));
  for (const TVec3& p : std::vector<TVec3>{{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAddTo(v, inner.pln.firstVert, inner.pln.lastVert, inner.file));
  }
  inner.pln.pclos = 1;
  ASSERT_TRUE(PlinePut(inner));
  ASSERT_TRUE(EntGet(z, z.own));
  Face({{-10, -10, 100}, {110, -10, 100}, {110, 110, 100}, {-10, 110, 100}});
  float v = 0, a = 0;
  ASSERT_TRUE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  EXPECT_NEAR(v, (10000 - 400) * 100, 50);
  EXPECT_NEAR(a, 10000 - 400, 1);
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FALSE(IsNil(pieces[0].pln.firstHole));
}

TEST_F(ZoneRoofTest, SlabCountsFromItsLowerSide) {
  TEntRec z = Zone(0, 300);
  // The slab's thickness points 30 down from its corners at 130.
  Face({{-10, -10, 130}, {110, -10, 130}, {110, 110, 130}, {-10, 110, 130}}, VXEntSlb);
  float v = 0, a = 0;
  ASSERT_TRUE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  // The lower side lies at 130 - 30 = 100, so the volume is 10000 * 100 and not 10000 * 130.
  EXPECT_NEAR(v, 10000 * 100, 50);
}

// A gate whose user presses the break key at once.
struct BreakingGate : TKernelInputGate {
  bool KeyPressed() override { return false; }
  int16_t ReadKey() override { return 0; }
  // Reports a break on each poll, so the run stops at the first place that asks.
  int PollBreak() override { return 1; }
  void KeyDown(uint16_t, uint8_t) override {}
  void KeyUp(uint16_t, uint8_t) override {}
};

TEST_F(ZoneRoofTest, BreakEndsTheScanAfterTheFaceAndKeepsItsPieces) {
  TEntRec z = Zone(0, 300);
  Face({{-10, -10, 100}, {50, -10, 100}, {50, 110, 100}, {-10, 110, 100}});
  Face({{50, -10, 100}, {110, -10, 100}, {110, 110, 100}, {50, 110, 100}});
  BreakingGate gate;
  SetKernelInputGate(&gate);
  float v = 0, a = 0;
  const bool ok = ZoneVolumeRoof(true, z, v, a, 0, 0);
  // The gate is a local object, so it is taken out before any check can leave the test.
  SetKernelInputGate(nullptr);
  EXPECT_FALSE(ok);
  // Each face covers one half of the zone, 50 * 100 in plan.
  EXPECT_NEAR(v, 5000 * 100, 50);  // the first face only
  EXPECT_EQ(OnLayer(zp_.Layer).size(), 1u);
  ASSERT_FALSE(panels_.info.empty());
  EXPECT_EQ(panels_.info.back(), "Preruseno");
}

// A vertical face has no area in plan. Unlike a zone without any roof face, this counts as success
// with a volume of 0.
TEST_F(ZoneRoofTest, VerticalFaceContributesNothing) {
  TEntRec z = Zone(0, 300);
  Face({{50, -10, 0}, {50, 110, 0}, {50, 110, 200}, {50, -10, 200}});
  float v = 1, a = 1;
  EXPECT_TRUE(ZoneVolumeRoof(true, z, v, a, 0, 0));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(OnLayer(zp_.Layer).empty());
}

TEST_F(ZoneRoofTest, FlatVolumeCopiesTheZoneOntoTheVolumeLayer) {
  TEntRec z = Zone(0, 300);
  float v = 0, a = 0;
  ASSERT_TRUE(ZoneVolumeFlat(true, z, v, a, 10, 20));
  EXPECT_NEAR(a, 10000, 1);
  // The two offsets lower the base by 10 and the top by 20, so the height is 280 - (-10) = 290 and
  // the volume 2900000.
  EXPECT_NEAR(v, 10000 * (300 - (0 - 10 + 20)), 50);
  auto pieces = OnLayer(zp_.Layer);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].pln.base, -10, 1e-3);
  EXPECT_NEAR(pieces[0].pln.hite, 280, 1e-3);
}

// The corners of the first face lie inside the zone and serve the check of face points. The second
// face reaches over the zone's corners and serves the vertex mode. Both lie at 200, so the levels
// 100 and 300 fall on either side of them.
TEST_F(ZoneRoofTest, RoofCheckMarksOffendingPoints) {
  TEntRec z = Zone(0, 300);
  Face({{10, 10, 200}, {90, 10, 200}, {90, 90, 200}, {10, 90, 200}});
  Face({{-10, -10, 200}, {110, -10, 200}, {110, 110, 200}, {-10, 110, 200}});
  struct Case {
    bool vertexMode;
    float B;  // level = base - T + B
    bool ok;
  } cases[] = {
      {false, 300, false},  // face points below the level
      {false, 100, true},
      {true, 100, false},  // the roof over the zone's corners lies above the level
      {true, 300, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoneCheck(z, true, c.vertexMode, 0, c.B), c.ok) << c.vertexMode << " " << c.B;
}

// Without a roof the level base - T + B must not exceed the top, and equality is allowed. T = -310
// gives 310 and B = 301 gives 301, both above 300.
TEST(ZoneCheckTest, LevelsInOrder) {
  struct Case {
    float base, hite, T, B;
    bool ok;
  } cases[] = {{0, 300, 0, 0, true}, {0, 300, 10, 20, true}, {0, 300, -310, 0, false}, {100, 100, 0, 0, true},
               {0, 300, 0, 301, false}};
  for (const Case& c : cases) {
    TEntRec z;
    z.kind = VXEntPln;
    z.pln.base = c.base, z.pln.hite = c.hite;
    EXPECT_EQ(ZoneCheck(z, false, false, c.T, c.B), c.ok) << c.base << " " << c.T << " " << c.B;
  }
}

}  // namespace
