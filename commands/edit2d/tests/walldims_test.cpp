// Wall dimensions: the rows, flags and distances a dimension takes from the
// settings; the range of a wall around a picked point between the
// junctions of its side; which walls may join a collection; and the
// command through the input gate: a wall with a window dimensioned, one
// text moved, a setting changed and the dimension recomputed, dimensions
// dissolved, everything undone; walls collected under a line placed by
// hand; the menus' switches; the zone question; the drawing's text
// settings kept; the way in from the root menu through the walls menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <numbers>

#include "commands/building/walls/wallcmds.h"
#include "commands/database/dbcmds.h"
#include "kernel/expansion/dimsettings.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/walldims/walldims.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/bits.h"
#include "kernel/base/measures.h"
#include "kernel/database/entscan.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entops.h"
#include "kernel/database/walldimparts.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/tests/walldim_recorder.h"
#include "kernel/geometry/tests/wall_support.h"
#include "testing/packed.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr int16_t kCmd = 1123;
constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF5 = 319, kF7 = 321, kF9 = 323;
constexpr int16_t kS2 = 341, kS6 = 345, kS7 = 346, kS9 = 348, kSF10 = 349;

struct TextAt {
  std::string text;
  TVec3 centre;
};


// Every text the dimension draws with the centre of its box.
std::vector<TextAt> Texts(const TEntRec& dim) {
  WallDimRecorder r;
  TWallDimTextHit none{};
  WallDimWalk(dim, none, r);
  std::vector<TextAt> out;
  for (const TEntRec& t : r.texts) {
    TLogFontA lf;
    LogFontClear(lf);
    const float w = TextWidthAny(t.text.txt, t.text.fontNum, false, lf, t.text.aspect, t.text.txtsiz);
    const float c = std::cos(t.text.ang), s = std::sin(t.text.ang), v = t.text.txtsiz / 2;
    out.push_back({StrStd(t.text.txt), TVec3{t.text.start.x + w / 2 * c - v * s, t.text.start.y + w / 2 * s + v * c, 0}});
  }
  return out;
}

class WallDimTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // The dimension drags (315, 316) and the zone choice (1134), as the program has them.
    RegisterDbCommands();
    RegisterWallCommands();  // the walls menu the user comes in through
    RegisterCurveCommands();
    RegisterViewMenuCommands();
    RegisterEditCommands();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // area selections
    EditSettingsPut(es);
    // The current layer is the "CON" layer of zone A; its "DIM" layer exists.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("A").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    con = l.own;
    TLyrRec d;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("A").b, ShortStr<3>("DIM").b, true, d));
    dimLayer = d.own;
    DwgSetCurLayer(con);
  }

  std::vector<TEntRec> Dims() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntWallDim) out.push_back(e);
    return out;
  }
  static int ChainLength(const TLglAddr& first) {
    int n = 0;
    TWallDimPart p;
    for (TLglAddr at = first; !IsNil(at) && n < 100 && WallDimPartGet(p, at); at = p.next) ++n;
    return n;
  }
  // A wall of 4000 with a window 1200 wide and high at 1000, dimensioned
  // with one point on its upper side; the command waits for the next.
  TEntRec WallWithWindowDimensioned(ScriptedSession& s) {
    TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
    AddOpening(wall, 3, 1000, 2200, 900, 2100, 150);
    s.Start(kCmd);
    s.Click(2000, 100).Run();
    const std::vector<TEntRec> dims = Dims();
    return dims.size() == 1 ? dims[0] : TEntRec{};
  }
  static TWallDimSettings Stored() {
    TWallDimSettings s{};
    EXPECT_TRUE(GetIdBlocks1to3(&s.b1, &s.b2, &s.b3));
    EXPECT_TRUE(GetIdBlock20(&s.b20));
    return s;
  }

  TLglAddr con{}, dimLayer{};
};

// ---- The entity's settings ----------------------------------------------------------------

TEST_F(WallDimTest, RowsAndDistancesFollowTheSwitches) {
  struct Case {
    bool r1, r2, r3, second, byHand;
    float line;
    int16_t typ, parts, inner, outer;
    float partsDist, innerDist, outerDist;
  };
  // Distances 1, 2, 3 are 100, 200, 300.
  const Case cases[] = {
      // every row, first form: stretches at distance 1, openings and overall beyond
      {true, true, true, false, false, 0, 1, 1, 1, 1, 200, 100, 300},
      // second form: openings nearest, stretches distance 2 beyond them
      {true, true, true, true, false, 0, 2, 1, 1, 1, 100, 200, 300},
      // openings and overall only: the overall row at distance 2
      {true, false, true, false, false, 0, 2, 1, 0, 1, 100, 100, 200},
      // the overall row alone
      {false, false, true, false, false, 0, 3, 0, 0, 1, 100, 100, 100},
      // stretches and overall: the overall row at distance 2
      {false, true, true, false, false, 0, 1, 0, 1, 1, 200, 100, 200},
      // by hand: the line's distance for the nearest row, kind 2
      {true, true, true, true, true, 750, 2, 2, 2, 2, 750, 200, 300},
      {false, false, true, false, true, -400, 3, 0, 0, 2, 100, -400, -400},
  };
  for (const Case& c : cases) {
    TWallDimSettings s;
    WallDimSettingsDefaults(s);
    s.b3.row[0] = c.r1 ? kWdOn : kWdOff;
    s.b3.row[1] = c.r2 ? kWdOn : kWdOff;
    s.b3.row[2] = c.r3 ? kWdOn : kWdOff;
    s.b3.secondForm = c.second ? kWdOn : kWdOff;
    s.b1.byHand = c.byHand ? kWdOn : kWdOff;
    s.b3.dist[0] = 100, s.b3.dist[1] = 200, s.b3.dist[2] = 300;
    TEntRec d;
    EntInit(d, VXEntWallDim);
    WallDimFill(d, s, 1, c.line, 1, true);
    const std::string at = std::to_string(&c - cases);
    EXPECT_EQ(d.wdim.Typ, c.typ) << at;
    EXPECT_EQ(d.wdim.PartsType, c.parts) << at;
    EXPECT_EQ(d.wdim.InnerType, c.inner) << at;
    EXPECT_EQ(d.wdim.OuterType, c.outer) << at;
    if (c.parts) {
      EXPECT_FLOAT_EQ(d.wdim.PartsDist, c.partsDist) << at;
    }
    if (c.inner || !c.r1) {
      EXPECT_FLOAT_EQ(d.wdim.InnerDist, c.innerDist) << at;
    }
    EXPECT_FLOAT_EQ(d.wdim.OuterDist, c.outerDist) << at;
  }
}

TEST_F(WallDimTest, FlagWordsAndValuesComeFromTheSettings) {
  TDimSettings ds = DimSettingsGet();
  ds.DimMarkKind = 2, ds.DimTextColour = 3, ds.DimMarkColour = 5, ds.DimTextSize = 100, ds.DimMarkSize = 0.5f;
  ds.DimExtOffset = 40, ds.DimExtBeyond = 60, ds.DimTextOffset = 20, ds.DimArrowRatio = 4;
  StrFromView(ds.DimFont.b, 8, "roman");
  DimSettingsPut(ds);
  TWallDimSettings s;
  WallDimSettingsDefaults(s);
  s.b1.markVariant = 4;
  s.b1.options = 0x0E;
  s.b3.optionSwitch = kWdOn;
  s.b20.flagA = kWdOn;
  s.b20.flagB = kWdOn;
  s.b20.gap = 7;
  s.b1.extKind = 2, s.b1.extSwitch = kWdOn;
  s.b3.nameSwitch = kWdOn;
  s.b3.rowOption[1] = kWdOff;  // windows not shown
  TEntRec d;
  EntInit(d, VXEntWallDim);
  WallDimFill(d, s, 1, 0, 2, true);
  const TEntWallDimPart& w = d.wdim;
  EXPECT_EQ(w.WallAlign, 1 | 2 | 4 | 8 | 16 | 64 | 128);  // parallel, two walls, options 5, 4, 1, 3, block 20
  EXPECT_EQ(w.MidType, 0x0E | 1 | 16);
  EXPECT_EQ(w.ExtDIN, 96);           // extension kind 2: no minimum of its own
  EXPECT_EQ(w.ExtType, 2 | 4 | 8);   // switch on, unit text, names
  EXPECT_EQ(w.DelimType, 6);
  EXPECT_EQ(w.WidthColor, 3);
  EXPECT_EQ(w.HeightColor, 3);
  EXPECT_EQ(w.DelimColor, 5);
  EXPECT_EQ(w.BRHColor, 10);
  EXPECT_EQ(w.RecessColor, 15);
  EXPECT_FLOAT_EQ(w.ExtDist, 40);
  EXPECT_FLOAT_EQ(w.ExtExtend, 60);
  EXPECT_FLOAT_EQ(w.TextOffset, 20);
  EXPECT_FLOAT_EQ(w.DelimSize, 50);  // half the text size
  EXPECT_FLOAT_EQ(w.ArrowFactor, 4);
  EXPECT_FLOAT_EQ(w.ExtensionGap, 7);
  EXPECT_EQ(StrStd(w.BRHString), ScriptedSession::Msg(3031));
  EXPECT_EQ(StrStd(w.VertRecStr), ScriptedSession::Msg(3032));
  EXPECT_EQ(StrStd(w.Font), "roman");
  // A refilled dimension keeps its two-wall bit; extension kind 0 sets the minimum.
  s.b1.extKind = 1;
  d.wdim.WallAlign = 0;
  WallDimFill(d, s, 1, 0, 5, false);
  EXPECT_EQ(w.WallAlign & 2, 0);
  EXPECT_EQ(w.ExtDIN, 97);
  EXPECT_EQ(w.ExtType, 4 | 8);
}

TEST_F(WallDimTest, RowOneStaysOnWhenTheOthersAreOff) {
  TWallDimSettings s;
  WallDimSettingsDefaults(s);
  WallDimFlipRow(s, 1);
  WallDimFlipRow(s, 2);
  EXPECT_TRUE(WdOn(s.b3.row[0]));
  WallDimFlipRow(s, 0);
  EXPECT_TRUE(WdOn(s.b3.row[0]));
  WallDimFlipRow(s, 2);
  WallDimFlipRow(s, 0);
  EXPECT_FALSE(WdOn(s.b3.row[0]));
}

// ---- Ranges and fitting walls ----------------------------------------------------------------

TEST_F(WallDimTest, TheRangeIsTheStretchBetweenTheJunctionsOfTheSide) {
  // A wall along x from 0 to 6000; its left side is +y. Junctions on the
  // left at 1000..1300 and 4000..4300, one on the right at 2500..2800.
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 6000, 0, 300);
  auto junction = [&](float back, float front, uint16_t hinge) {
    TEntRec j;
    EntInit(j, VXEntWallJunc);
    j.junc.Bound = wall.wall.Bound;
    j.junc.Bound.Back = back, j.junc.Bound.Front = front;
    j.junc.Bound.Hinge = hinge;
    j.junc.Surf = j.junc.Bound;
    j.junc.Kind = 4;
    ASSERT_TRUE(WallPartAdd(j, wall));
    ASSERT_TRUE(EntUpdate(wall));
  };
  // The left side is side flag 0: its tees have hinge bit 0 clear, as the
  // walls' joins give a tee that meets the left face.
  junction(1000, 1300, 0);
  junction(4000, 4300, 0);
  junction(2500, 2800, 1);
  wall = Reread(wall);
  std::vector<TEntRec> js = Juncs(wall);
  ASSERT_EQ(js.size(), 3u);
  struct Case {
    TVec3 p;
    uint8_t side;
    float y0, y1;
    int first, last;  // junction index, -1 the wall's end
  };
  // In chain order: 1000 (left), 2500 (right), 4000 (left).
  const Case cases[] = {
      {{2000, 100, 0}, 0, 1300, 4000, 0, 2},   // between the left junctions
      {{500, 100, 0}, 0, 0, 1000, -1, 0},      // before the first
      {{5000, 100, 0}, 0, 4300, 6000, 2, -1},  // after the last
      {{2000, -100, 0}, 1, 0, 2500, -1, 1},    // the right side has its own junction
      {{3000, -100, 0}, 1, 2800, 6000, 1, -1},
      {{-500, 100, 0}, 0, 0, 6000, -1, -1},    // beyond the wall: the whole wall
  };
  for (const Case& c : cases) {
    TWallDimEntry e{};
    const std::string at = std::to_string(&c - cases);
    ASSERT_TRUE(WallDimRange(wall, c.p, e)) << at;
    EXPECT_EQ(e.side, c.side) << at;
    EXPECT_FLOAT_EQ(e.y0, c.y0) << at;
    EXPECT_FLOAT_EQ(e.y1, c.y1) << at;
    EXPECT_EQ(e.firstCadid, c.first < 0 ? 0 : js[size_t(c.first)].index) << at;
    EXPECT_EQ(e.lastCadid, c.last < 0 ? 0 : js[size_t(c.last)].index) << at;
  }
}

// A house of two rooms: a closed ring of four walls 300 thick round the axes
// x -3000..3000, y -2000..3000, drawn clockwise as one chain (so every outer
// face is its wall's left face) and joined at the corners, an inner wall at
// x 0 standing on the top and bottom walls as tees, and a window in the top
// wall over the left room from x -2000 to -800. The top wall's outer face
// (y 3150) runs from corner point to corner point, x -3150 to 3150: the
// overall row is 6300; the stretches split at the corners' inner cuts
// (x -2850, 2850) and at the inner wall's faces (x -150, 150), 300 | 2700 |
// 300 | 2700 | 300; the openings row at the window, 1150 | 1200 | 3950. An
// inner face runs from the inner wall's face to the corner's inner cut.
TEST_F(WallDimTest, TheOuterFaceOfAHouseWallRunsFromCornerToCornerThroughItsTees) {
  const TLineAttr pen = Dwg()->pen;
  TEntRec ring[4] = {AddWall(pen, -3000, 3000, 3000, 3000, 300, 0, 2500),
                     AddWall(pen, 3000, 3000, 3000, -2000, 300, 0, 2500),
                     AddWall(pen, 3000, -2000, -3000, -2000, 300, 0, 2500),
                     AddWall(pen, -3000, -2000, -3000, 3000, 300, 0, 2500)};
  const TVec3 corners[4] = {{3000, 3000, 0}, {3000, -2000, 0}, {-3000, -2000, 0}, {-3000, 3000, 0}};
  for (int i = 0; i < 4; ++i) {
    TEntRec& a = ring[i];
    TEntRec& b = ring[(i + 1) % 4];
    a = Reread(a), b = Reread(b);
    ASSERT_TRUE(WallJoinCorner(a, b, corners[i], false)) << i;
    ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  }
  TEntRec inner = AddWall(pen, 0, 3000, 0, -2000, 300, 0, 2500);
  const struct {
    int host;
    TVec3 at;
  } tees[] = {{0, {0, 3000, 0}}, {2, {0, -2000, 0}}};
  for (const auto& t : tees) {
    inner = Reread(inner);
    TEntRec host = Reread(ring[t.host]);
    ASSERT_TRUE(WallJoinTee(inner, host, t.at, false, true)) << t.host;
    ASSERT_TRUE(EntUpdate(inner) && EntUpdate(host));
  }
  TEntRec top = Reread(ring[0]);
  // Along-positions of the top wall at its faces' points x.
  auto along = [&](float x) {
    TVec3 q;
    Wrld2WaCo(top.wall.Bound, TVec3{x, 3000, 0}, q);
    return q.y;
  };
  AddOpening(top, 3, along(-2000), along(-800), 900, 2100, 150);
  top = Reread(top);
  inner = Reread(inner);

  // The ranges: a pick on either half of the top wall and of the inner wall.
  struct RangeCase {
    const TEntRec* wall;
    TVec3 p;
    uint8_t side;
    float x0, x1;         // the range's ends, as world points on the wall's axis line
    int16_t first, last;  // the bounding junctions' kinds, 0 the wall's own end
  };
  auto kindOf = [](const TEntRec& w, int32_t cadid) -> int16_t {
    for (const TEntRec& j : Juncs(w))
      if (j.index == cadid) return j.junc.Kind;
    return 0;
  };
  const RangeCase ranges[] = {
      {&top, {1500, 3100, 0}, 0, -3150, 3150, 0, 0},     // outside, above the right room
      {&top, {-1500, 3100, 0}, 0, -3150, 3150, 0, 0},    // outside, above the left room
      {&top, {1500, 2900, 0}, 1, 150, 2850, 4, 1},       // inside the right room
      {&top, {-1500, 2900, 0}, 1, -2850, -150, 1, 4},    // inside the left room
  };
  for (const RangeCase& c : ranges) {
    const std::string at = std::to_string(&c - ranges);
    TWallDimEntry e{};
    ASSERT_TRUE(WallDimRange(*c.wall, c.p, e)) << at;
    EXPECT_EQ(e.side, c.side) << at;
    EXPECT_NEAR(e.y0, along(c.x0), 0.5) << at;
    EXPECT_NEAR(e.y1, along(c.x1), 0.5) << at;
    EXPECT_EQ(kindOf(*c.wall, e.firstCadid), c.first) << at;
    EXPECT_EQ(kindOf(*c.wall, e.lastCadid), c.last) << at;
  }
  {
    // The inner wall's faces both run between the outer walls' inner faces
    // (y 2850 and -1850), where its tee ends cut it: its own ends.
    for (float x : {-100.0f, 100.0f}) {
      TWallDimEntry e{};
      ASSERT_TRUE(WallDimRange(inner, TVec3{x, 500, 0}, e)) << x;
      TVec3 a, b;
      WaCo2Wrld(inner.wall.Bound, TVec3{inner.wall.Bound.Axis, e.y0, 0}, a);
      WaCo2Wrld(inner.wall.Bound, TVec3{inner.wall.Bound.Axis, e.y1, 0}, b);
      EXPECT_NEAR(std::max(a.y, b.y), 2850, 0.5) << x;
      EXPECT_NEAR(std::min(a.y, b.y), -1850, 0.5) << x;
      EXPECT_EQ(e.firstCadid, 0) << x;
      EXPECT_EQ(e.lastCadid, 0) << x;
    }
  }

  // One click on the outer half of the top wall above the right room, the
  // defaults as offered: three rows along the outer face.
  ScriptedSession s(-4000, -3000, 10);
  s.Start(kCmd);
  s.Click(1500, 3100).Run();
  const std::vector<TEntRec> dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  const TEntRec& dim = dims[0];
  EXPECT_NEAR(WaCoSidePoint(dim, dim.wdim.Bound.Back).y, 3150, 0.5);
  WallDimRecorder r;
  TWallDimTextHit none{};
  WallDimWalk(dim, none, r);
  // The rows in the walk's order (stretches, openings, overall), each as
  // the along-positions its segments run through.
  std::vector<std::vector<float>> rows;
  for (size_t i = 0; i < r.steps.size(); ++i) {
    const auto& st = r.steps[i];
    if (i == 0 || st[0] != r.steps[i - 1][0]) rows.push_back({st[1]});
    rows.back().push_back(st[2]);
  }
  const std::vector<std::vector<float>> want = {
      {-3150, -2850, -150, 150, 2850, 3150},  // stretches
      {-3150, -2000, -800, 3150},             // openings
      {-3150, 3150},                          // overall
  };
  ASSERT_EQ(rows.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    ASSERT_EQ(rows[k].size(), want[k].size()) << k;
    for (size_t i = 0; i < want[k].size(); ++i) EXPECT_NEAR(rows[k][i], along(want[k][i]), 0.5) << k << " " << i;
  }
}

// One wall with a tee and a recess on each face, dimensioned on each face:
// the hinge's bit 0 names the part's face in one reading for all (set: the
// right face, x above the axis, as the joins and the opening's click give
// it). The range walk stops at the tee of the dimensioned face only; the
// side match holds for the parts of the other face: a recess there is
// measured from that face (a positive depth), one on the dimensioned face
// from it (negative); a tee there is carried across the wall along the
// dimension's skewed extension lines onto the dimensioned face, a tee on
// the dimensioned face stays where it is.
TEST_F(WallDimTest, TeesAndRecessesOnBothFacesReadTheirFaceAlike) {
  // The host along x from 0 to 8000, 300 thick: its left face (side 0) is
  // y 150, its right face (side 1) y -150. Stems end on its axis at x 2000
  // from above (left face) and at x 6000 from below (right face).
  const TLineAttr pen = Dwg()->pen;
  TEntRec host = AddWall(pen, 0, 0, 8000, 0, 300, 0, 2500);
  const struct {
    float x, y;
    uint8_t side;
  } stems[] = {{2000, 2000, 0}, {6000, -2000, 1}};
  for (const auto& t : stems) {
    TEntRec stem = AddWall(pen, t.x, t.y, t.x, 0, 200, 0, 2500);
    host = Reread(host);
    ASSERT_TRUE(WallJoinTee(stem, host, TVec3{t.x, 0, 0}, false, true));
    ASSERT_TRUE(EntUpdate(stem) && EntUpdate(host));
  }
  host = Reread(host);
  auto along = [&](float x) {
    TVec3 q;
    Wrld2WaCo(host.wall.Bound, TVec3{x, 0, 0}, q);
    return q.y;
  };
  // Recesses 100 deep, each with the hinge a click on its face gives.
  const struct {
    float x0, x1, y;
    uint8_t side;
  } recesses[] = {{3000, 3600, 140, 0}, {4400, 5000, -140, 1}};
  for (const auto& r : recesses) {
    TVec3 q;
    Wrld2WaCo(host.wall.Bound, TVec3{(r.x0 + r.x1) / 2, r.y, 0}, q);
    TWaCo h = host.wall.Bound;
    WaCoSetHinge(h, q);
    AddOpening(host, 4, along(r.x0), along(r.x1), 0, 2500, 100, h.Hinge);
    host = Reread(host);
  }
  // The plan cuts each recess into its own face: its back line 100 inside it.
  std::vector<TEntRec> opens;
  {
    TEntRec p;
    for (TLglAddr a = host.wall.firstChild; !IsNil(a) && EntGetAt(p, a, host.file); a = p.next)
      if (p.kind == VXEntWallOpen) opens.push_back(p);
  }
  ASSERT_EQ(opens.size(), 2u);
  {
    TWallLines wl;
    WallLinesInit(host, wl);
    TEntRec e;
    bool back[2] = {false, false};
    for (int n = 0; n < 400 && WallLinesNext(host, wl, e, false); ++n) {
      if (e.kind != VXEntLin || std::fabs(e.lin.pt1.y - e.lin.pt2.y) > 0.5f) continue;
      const float lo = std::min(e.lin.pt1.x, e.lin.pt2.x), hi = std::max(e.lin.pt1.x, e.lin.pt2.x);
      for (int k = 0; k < 2; ++k)
        if (std::fabs(lo - recesses[k].x0) < 0.5f && std::fabs(hi - recesses[k].x1) < 0.5f &&
            std::fabs(e.lin.pt1.y - (recesses[k].side ? -50.0f : 50.0f)) < 0.5f)
          back[k] = true;
    }
    EXPECT_TRUE(back[0] && back[1]) << "a recess's back line is not 100 inside its face";
  }
  std::vector<TEntRec> tees;
  for (const TEntRec& j : Juncs(host))
    if (j.junc.Kind == 4) tees.push_back(j);
  ASSERT_EQ(tees.size(), 2u);
  for (size_t k = 0; k < 2; ++k) EXPECT_EQ(tees[k].junc.Bound.Hinge & kHingeRight, stems[k].side) << k;
  for (size_t k = 0; k < 2; ++k) {
    const TEntRec* o = nullptr;
    for (const TEntRec& e : opens)
      if (std::fabs(e.wopen.Bound.Back - along(recesses[k].x0)) < 0.5f) o = &e;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->wopen.Bound.Hinge & kHingeRight, recesses[k].side) << k;
  }

  // The range walk: each face stops at its own tee (the stem's faces at x
  // 1900..2100 above, 5900..6100 below) and runs past the other face's.
  struct RangeCase {
    TVec3 p;
    uint8_t side;
    float x0, x1;
  };
  const RangeCase ranges[] = {
      {{1000, 100, 0}, 0, 0, 1900}, {{4000, 100, 0}, 0, 2100, 8000},
      {{4000, -100, 0}, 1, 0, 5900}, {{7000, -100, 0}, 1, 6100, 8000},
  };
  for (const RangeCase& c : ranges) {
    const std::string at = std::to_string(&c - ranges);
    TWallDimEntry e{};
    ASSERT_TRUE(WallDimRange(host, c.p, e)) << at;
    EXPECT_EQ(e.side, c.side) << at;
    EXPECT_NEAR(e.y0, along(c.x0), 0.5) << at;
    EXPECT_NEAR(e.y1, along(c.x1), 0.5) << at;
  }

  // Dimensioned on each face through the command, both recesses in range.
  ScriptedSession s(-1000, -3000, 10);
  s.Start(kCmd);
  s.Click(4000, 100).Click(4000, -100).Run();
  const std::vector<TEntRec> dims = Dims();
  ASSERT_EQ(dims.size(), 2u);
  for (const TEntRec& dim : dims) {
    TVec3 q;
    Wrld2WaCo(dim.wdim.Bound, WaCoSidePoint(dim, dim.wdim.Bound.Back), q);
    const uint8_t side = q.x > dim.wdim.Bound.Axis ? 1 : 0;
    SCOPED_TRACE(side);
    for (size_t k = 0; k < 2; ++k) {
      const bool other = recesses[k].side != side;
      EXPECT_EQ(WallPartSideMatch(opens[k], (dim.wdim.Orientation & 1) == 0), other) << k;
      TEntRec d = dim;
      TWallDimPart part;
      WallDimPartInit(part);
      SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart);
      const TEntRec* o = nullptr;
      for (const TEntRec& e : opens)
        if (std::fabs(e.wopen.Bound.Back - along(recesses[k].x0)) < 0.5f) o = &e;
      ASSERT_NE(o, nullptr);
      WallDimOpeningPart(d, *o, part);
      EXPECT_FLOAT_EQ(part.PartDepth, other ? 100.0f : -100.0f) << k;
      WallDimPartFreeAll(nullptr, d.wdim.firstPart, d.wdim.lastPart);
    }
    // The extension lines turned 30 degrees off the wall's normal: a tee's
    // edge on the other face is carried along them across the wall's 300
    // onto the dimensioned face; a tee on the dimensioned face stays.
    TEntRec skew = dim;
    WallDimAxis(skew, side, float(std::numbers::pi / 6), false);
    const TVec3 n = skew.wdim.Normal;
    for (size_t k = 0; k < 2; ++k) {
      TEntRec j = tees[k];
      ASSERT_TRUE(WallDimJuncAccept(j, skew)) << k;
      const float faceY = side ? -150.0f : 150.0f;
      for (const float edge : {tees[k].junc.Bound.Back, tees[k].junc.Bound.Front}) {
        float want = edge;
        if (stems[k].side != side) {
          // The edge's point on the other face, along n to the dimensioned face.
          TVec3 p;
          WaCo2Wrld(host.wall.Bound, TVec3{host.wall.Bound.Axis, edge, 0}, p);
          const float t = (faceY - (-faceY)) / n.y;
          TVec3 q;
          Wrld2WaCo(host.wall.Bound, TVec3{p.x + t * n.x, faceY, 0}, q);
          want = q.y;
        }
        const float got = edge == tees[k].junc.Bound.Back ? j.junc.Bound.Back : j.junc.Bound.Front;
        EXPECT_NEAR(got, want, 0.5) << "tee " << k << " edge " << edge;
      }
    }
  }
  s.Key(kSF10).Key(kSF10);
  s.Run();
}

TEST_F(WallDimTest, WallsAtARightAngleToTheDirectionAreRefused) {
  struct Case {
    float degrees;
    bool fits;
  };
  const Case cases[] = {{0, true}, {45, true}, {88, true}, {89.5f, false}, {90, false}, {91, false},
                        {92, true}, {270, false}, {180, true}};
  for (const Case& c : cases) {
    const double a = c.degrees * std::numbers::pi / 180;
    TEntRec w = AddWall(Dwg()->pen, 0, 0, float(1000 * std::cos(a)), float(1000 * std::sin(a)), 100);
    EXPECT_EQ(WallDimWallFits(w, true, 0), c.fits) << c.degrees;
    EXPECT_TRUE(WallDimWallFits(w, false, 0)) << c.degrees;
  }
  TEntRec w = AddWall(Dwg()->pen, 0, 500, 1000, 500, 100);
  EntHighlight(true, w, true, false);
  w = Reread(w);
  EXPECT_FALSE(WallDimWallFits(w, true, 0));  // already collected
  HighlightSetEmpty();
}

// ---- Sessions ---------------------------------------------------------------------------------

TEST_F(WallDimTest, AWallWithAWindowDimensionedMovedChangedExplodedAndUndone) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  AddOpening(wall, 3, 1000, 2200, 900, 2100, 150);  // a window
  wall = Reread(wall);
  const std::string start = Image();
  const int steps0 = UndoStepCount();

  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6131, 8));

  // A point on the wall's upper side dimensions it at once on that side.
  s.Click(2000, 100).Run();
  std::vector<TEntRec> dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  TEntRec dim = dims[0];
  const TEntWallDimPart& w = dim.wdim;
  EXPECT_TRUE(LglAddrEqual(dim.layer, dimLayer));
  EXPECT_EQ(w.WallIndex, wall.index);
  EXPECT_EQ(w.Orientation & 1, 1);  // the left side (+y)
  EXPECT_NEAR(w.Normal.x, 0, 1e-5);
  EXPECT_NEAR(w.Normal.y, 1, 1e-5);
  EXPECT_FLOAT_EQ(w.Bound.Back, 0);
  EXPECT_FLOAT_EQ(w.Bound.Front, 4000);
  EXPECT_EQ(w.Typ, 2);  // the second form: the openings nearest
  EXPECT_EQ(w.PartsType, 1);
  EXPECT_EQ(w.InnerType, 1);
  EXPECT_EQ(w.OuterType, 1);
  const float textSize = DimSettingsGet().DimTextSize;
  EXPECT_FLOAT_EQ(w.PartsDist, 5 * textSize);
  EXPECT_FLOAT_EQ(w.TextSize, textSize);
  EXPECT_EQ(w.WallAlign & 1, 1);
  EXPECT_EQ(ChainLength(w.firstPart), 2);  // the window and the closing record
  EXPECT_EQ(UndoStepCount(), steps0 + 1);
  {
    // The wall carries the link back to its dimension.
    int links = 0;
    TEntRec child;
    for (TLglAddr a = Reread(wall).wall.firstChild; !IsNil(a) && EntGetAt(child, a, wall.file); a = child.next)
      links += child.kind == VXEntDimLink && child.dlink.Index == dim.index;
    EXPECT_EQ(links, 1);
  }

  // Move the overall length's text up by 300.
  std::vector<TextAt> texts = Texts(dim);
  ASSERT_GT(texts.size(), 3u);
  const TextAt overall = texts.back();
  s.Key(kS9).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6580));
  s.Click(overall.centre.x, overall.centre.y).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6582));
  dim = Reread(dim);
  EXPECT_EQ(dim.wdim.ManText & 2, 2);  // hidden while it is placed
  s.Click(overall.centre.x, overall.centre.y + 300).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6580));
  dim = Reread(dim);
  EXPECT_EQ(dim.wdim.ManText, 1 | 4);
  EXPECT_GT(Val(dim.wdim.ManPos.y), 250);
  {
    TWallDimTextHit hit{};
    hit.Pick = TVec3{overall.centre.x, overall.centre.y + 300, 0};
    hit.Wanted = 1;
    WallDimTextAt(dim, hit);
    EXPECT_EQ(hit.Count, 1);  // found at its new place
  }
  EXPECT_EQ(UndoStepCount(), steps0 + 2);
  s.Key(kSF10).Run();

  // Row 3 off; the dimension picked at its chain is recomputed.
  s.Key(kF9).Run();
  EXPECT_EQ(Stored().b3.row[2], kWdOff);
  s.Click(500, 150 + 5 * textSize).Run();
  dim = Reread(dim);
  EXPECT_EQ(dim.wdim.OuterType, 0);
  EXPECT_EQ(dim.wdim.PartsType, 1);
  EXPECT_EQ(dim.wdim.ManText, 1 | 4);  // the moved text keeps its place
  EXPECT_EQ(UndoStepCount(), steps0 + 3);

  // Explode it: a window round it.
  s.Key(kS9).Key(kF1).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(6520)), std::string::npos);
  EXPECT_EQ(s.Prompt().find("::"), std::string::npos);  // the selection adds the one colon
  // The window's second corner dissolves at once and offers the selection
  // again; Shift+F10 goes back to the texts menu.
  s.Click(-300, -300).Click(4300, 2500).Run();
  EXPECT_TRUE(Dims().empty());
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(6520)), std::string::npos);
  s.Key(kSF10).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(6580)), std::string::npos);
  int lines = 0, strings = 0;
  for (const TEntRec& e : Entities(dimLayer)) {
    lines += e.kind == VXEntLin || e.kind == VXEntDim;  // straight walls give linear dimensions
    strings += e.kind == VXEntTxt;
  }
  EXPECT_GE(lines, 4);
  EXPECT_GE(strings, 1);
  EXPECT_EQ(UndoStepCount(), steps0 + 4);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());

  // The plain pieces no longer follow the wall: lengthening it leaves them.
  const std::string exploded = Image();
  {
    TEntRec wl = Reread(wall);
    UndoBeginStep();
    UndoNoteChanged(wl);
    wl.wall.Bound.Front += 500;
    ASSERT_TRUE(EntUpdate(wl));
    UndoEndStepText(ShortStr<8>("Prodl"));
    int unchanged = 0;
    for (const TEntRec& e : Entities(dimLayer))
      unchanged += e.kind == VXEntLin || e.kind == VXEntDim || e.kind == VXEntTxt;
    EXPECT_EQ(unchanged, lines + strings);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), exploded);
  }

  // Undo everything: the drawing is what it was.
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), start);
}

TEST_F(WallDimTest, MovedTextGoesBackToItsAutomaticPlaceWithF7) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  AddOpening(wall, 3, 1000, 2200, 900, 2100, 150);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Click(2000, 100).Run();
  ASSERT_EQ(Dims().size(), 1u);
  TEntRec dim = Dims()[0];
  const TextAt t = Texts(dim).back();
  s.Key(kS9).Click(t.centre.x, t.centre.y).Click(t.centre.x + 400, t.centre.y + 200).Run();
  EXPECT_EQ(Reread(dim).wdim.ManText, 5);
  s.Click(t.centre.x + 400, t.centre.y + 200).Key(kF7).Run();
  EXPECT_EQ(Reread(dim).wdim.ManText, 1);
  EXPECT_EQ(Texts(Reread(dim)).back().centre.x, t.centre.x);
  // The exit key while placing leaves the text where it was, shown.
  s.Click(t.centre.x, t.centre.y).Key(kSF10).Run();
  EXPECT_EQ(Reread(dim).wdim.ManText, 1);
}

TEST_F(WallDimTest, WallsCollectedUnderALinePlacedByHand) {
  TEntRec a = AddWall(Dwg()->pen, 0, 0, 2000, 0, 300);
  TEntRec b = AddWall(Dwg()->pen, 2500, 0, 4500, 0, 300);
  TEntRec across = AddWall(Dwg()->pen, 5000, 0, 5000, 2000, 300);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Key(kS2).Run();  // place by hand
  EXPECT_TRUE(WdOn(Stored().b1.byHand));

  // The exit key during the line drag makes nothing.
  s.Click(1000, 100).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6073));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  EXPECT_TRUE(Dims().empty());
  EXPECT_FALSE(TestBit(uint16_t(Reread(a).ss), kHighlightSetNo));

  // Two walls in line, a wall across them refused, then the line 1500 above.
  s.Click(1000, 100).Click(3500, 100).Click(5140, 1000).Run();  // picked at its side line
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6073));
  s.Click(3000, 1500).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  std::vector<TEntRec> dims = Dims();
  ASSERT_EQ(dims.size(), 2u);
  for (const TEntRec& d : dims) {
    EXPECT_EQ(d.wdim.PartsType, 2);
    EXPECT_NEAR(d.wdim.PartsDist, 1350, 0.5);
    EXPECT_EQ(d.wdim.WallAlign & 3, 3);  // parallel, more than one wall
    EXPECT_NE(d.wdim.WallIndex, across.index);
  }
  EXPECT_NE(dims[0].wdim.WallIndex, dims[1].wdim.WallIndex);
  {
    // One group: the recompute of one takes both.
    TEntScan scan;
    ScanInit(scan);
    ScanSetGroup(scan, dims[1]);
    ScanAddType(scan, VXEntWallDim);
    int n = 0;
    TEntRec e{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) n += EntGet(e, at) ? 1 : 0;
    EXPECT_EQ(n, 2);
  }
  // The group's line moved to 800 above: both follow.
  s.Click(1000, 150 + 1350).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6074));
  s.Click(1500, 800).Run();
  for (const TEntRec& d : Dims()) EXPECT_NEAR(d.wdim.PartsDist, 650, 0.5);
  (void)b;
}

TEST_F(WallDimTest, ACollectionTakesTwentyWalls) {
  for (int i = 0; i < 21; ++i) AddWall(Dwg()->pen, float(i * 300), 0, float(i * 300 + 200), 0, 100);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Key(kS2);
  for (int i = 0; i < 21; ++i) s.Click(float(i * 300 + 100), 30);
  s.Click(3000, 1000).Run();
  EXPECT_EQ(Dims().size(), 20u);
}

TEST_F(WallDimTest, MenuSwitches) {
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  ASSERT_TRUE(s.Run());
  // Key 319: parallel off, by hand on, the direction menu.
  s.Key(kF5).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6132, 8));
  TWallDimSettings st = Stored();
  EXPECT_FALSE(WdOn(st.b1.parallel));
  EXPECT_TRUE(WdOn(st.b1.byHand));
  s.Key(kF2).Key(kSF10).Run();
  EXPECT_EQ(Stored().b1.dirKind, 1);
  // By hand off turns parallel on.
  s.Key(kS2).Run();
  st = Stored();
  EXPECT_FALSE(WdOn(st.b1.byHand));
  EXPECT_TRUE(WdOn(st.b1.parallel));

  // The mark menu's slot 6 by mark kind.
  s.Key(kS6).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6135, 8));
  struct Mark {
    int16_t key;
    std::string label;
  };
  const Mark marks[] = {{kF1, ScriptedSession::Msg(2871, 8)}, {kF2, ScriptedSession::Msg(2872, 8)}, {kF3, ""}};
  for (const Mark& m : marks) {
    s.Key(m.key).Run();
    EXPECT_EQ(s.KeyLabel(6), m.label) << m.key;
  }
  s.Key(kSF10).Run();

  // A stored extension kind 1 shows as kind 0: no switch keys.
  st = Stored();
  st.b1.extKind = 1;
  ASSERT_TRUE(WallDimSettingsStore(st));
  s.Key(kS7).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6139, 8));
  EXPECT_TRUE(FnKeyBar().slot[2].on);
  EXPECT_EQ(s.KeyLabel(4), "");
  s.Key(kF3).Run();
  EXPECT_EQ(s.KeyLabel(4), ScriptedSession::Msg(2874, 8));
  EXPECT_EQ(Stored().b1.extKind, 2);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(WallDimTest, DefaultsAreStoredAndTextSettingsComeBack) {
  TWallDimSettings none{};
  EXPECT_FALSE(GetIdBlocks1to3(&none.b1, &none.b2, &none.b3));
  TTextParamSet& t = DwgTextParams(0);
  t.size = 333, t.slant = 0.2f, t.aspect = 0.8f, t.weight = 2;
  DwgTextAngle() = 0.5f;
  const TTextParamSet before = t;
  {
    ScriptedSession s(-1000, -2000, 10);
    s.Start(kCmd);
    ASSERT_TRUE(s.Run());
    EXPECT_FLOAT_EQ(DwgTextParams(0).size, DimSettingsGet().DimTextSize);
    EXPECT_FLOAT_EQ(DwgTextAngle(), 0);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  const TWallDimSettings st = Stored();
  EXPECT_EQ(st.b1.dirKind, 2);
  EXPECT_EQ(st.b1.unitColour, 10);
  EXPECT_EQ(st.b1.extOptions, 96);
  EXPECT_FLOAT_EQ(st.b3.dist[0], 5 * DimSettingsGet().DimTextSize);
  EXPECT_EQ(StrStd(st.b2.lastName), ScriptedSession::Msg(3039));
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, before.size);
  EXPECT_FLOAT_EQ(DwgTextParams(0).slant, before.slant);
  EXPECT_EQ(DwgTextParams(0).weight, before.weight);
  EXPECT_FLOAT_EQ(DwgTextAngle(), 0.5f);

  // Left by the command loop (every command abandoned): the same.
  {
    ScriptedSession s(-1000, -2000, 10);
    s.Start(kCmd);
    ASSERT_TRUE(s.Run());
    UnwindCommands();
  }
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, before.size);
  EXPECT_FLOAT_EQ(DwgTextAngle(), 0.5f);
}

TEST_F(WallDimTest, ALayerWithoutZoneAsksForOneFirst) {
  const TLglAddr plain = NewLayer("PLAIN");
  DwgSetCurLayer(plain);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3105));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), plain));
}

}  // namespace

namespace {

// The user's way in: with the wall mode on, the root menu's slot 13 opens the
// walls menu, whose F10 is the wall dimensions; leaving comes back there.
TEST_F(WallDimTest, ReachedFromTheRootMenuThroughTheWallsMenu) {
  Dwg()->zak = 1;
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  s.Key(342).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6275, 8));
  EXPECT_EQ(s.KeyLabel(10), ScriptedSession::Msg(2908, 8));
  s.Key(324).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6131, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6275, 8));
  // The exit key leaves the walls menu for the root menu, which waits again.
  s.Key(kSF10);
  EXPECT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(13), ScriptedSession::Msg(6275, 8));
  EXPECT_NE(s.KeyLabel(10), ScriptedSession::Msg(2908, 8));
}

}  // namespace

namespace {

// An arc wall (centre 0,0, radius 2000, a quarter turn, 300 wide).
TEntRec ArcWall() {
  TEntRec e;
  EntInit(e, VXEntWall);
  WaCoInit(e.wall.Bound);
  WaCoSetArc(e.wall.Bound, TVec3{0, 0, 0}, 2000, 0, float(std::numbers::pi / 2));
  e.wall.Bound.Width = 300;
  e.wall.Bound.Base = 0;
  e.wall.Bound.Hite = 3000;
  SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  EXPECT_TRUE(EntAssignCadid(e));
  return e;
}

TEST_F(WallDimTest, ArcWallsOutsideAtOnceAndInsideByHand) {
  const TEntRec wall = ArcWall();
  ASSERT_TRUE(wall.wall.Bound.IsArc);
  const float c = float(std::cos(std::numbers::pi / 4)), sn = float(std::sin(std::numbers::pi / 4));
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmd);
  s.Click(2140 * c, 2140 * sn).Run();  // at the outer side line
  std::vector<TEntRec> dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_TRUE(dims[0].wdim.Bound.IsArc);
  EXPECT_FLOAT_EQ(dims[0].wdim.Normal.x, 1);
  EXPECT_EQ(dims[0].wdim.Orientation & 1, wall.wall.Bound.Axis > 0 ? 0 : 1);
  EXPECT_EQ(dims[0].wdim.WallAlign & 1, 1);

  // By hand on the inner side: a circle about the centre, the line at radius 1000.
  s.Key(kS2).Click(1860 * c, 1860 * sn).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6074));
  s.Click(1000 * c, 1000 * sn).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  dims = Dims();
  ASSERT_EQ(dims.size(), 2u);
  const TEntRec& inner = dims[1];
  EXPECT_FLOAT_EQ(inner.wdim.Normal.x, -1);
  EXPECT_EQ(inner.wdim.PartsType, 2);
  EXPECT_NEAR(inner.wdim.PartsDist, 850, 10);  // clicks fall on 10-unit pixels
}

TEST_F(WallDimTest, ATextTurnedAndTheRowDistanceTyped) {
  AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Click(2000, 100).Run();
  ASSERT_EQ(Dims().size(), 1u);
  TEntRec dim = Dims()[0];
  const TextAt t = Texts(dim).back();
  // F2 turns the text: its angle points at the next point.
  s.Key(kS9).Click(t.centre.x, t.centre.y).Key(kF2).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6581));
  TWallDimTextHit hit{};
  hit.Pick = t.centre;
  hit.Wanted = 1;
  WallDimTextAt(dim, hit);
  s.Click(hit.TextPoint.x, hit.TextPoint.y + 500).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6582));
  s.Click(t.centre.x, t.centre.y + 200).Run();
  dim = Reread(dim);
  EXPECT_EQ(dim.wdim.ManText, 5);
  EXPECT_NEAR(dim.wdim.ManAngle, std::numbers::pi / 2, 1e-3);
  s.Key(kSF10).Run();

  // The row menu: distance 1 typed.
  const float before = Stored().b3.dist[0];
  s.Key(347).Key(kF1).Run();
  EXPECT_EQ(s.Prompt().find(ScriptedSession::Msg(6459)), 0u);
  s.Line("100").Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6176, 8));
  const float after = Stored().b3.dist[0];
  EXPECT_GT(after, 0);
  EXPECT_NE(after, before);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace

namespace {

// A key no menu takes goes to the global keys and the menu comes back.
TEST_F(WallDimTest, OtherKeysGoToTheGlobalKeysAndComeBack) {
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  ASSERT_TRUE(s.Run());
  s.Key(kF1).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6131, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6075));
  s.Key(kS6).Key(kF9).Run();  // from the mark menu
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6135, 8));
  // The text style key says it is not there.
  s.Key(kSF10).Key(344).Key(344).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6134, 8));
  bool said = false;
  for (const std::string& i : s.InfoLog()) said = said || i.find(ScriptedSession::Msg(6997)) != std::string::npos;
  EXPECT_TRUE(said);
  // An installed form is opened and the text menu waits again.
  static int opened;
  opened = 0;
  SetWallDimTextStyleForm([] { return ++opened > 0; });
  s.Key(344).Run();
  SetWallDimTextStyleForm(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(6134, 8));
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace

namespace {

TEST_F(WallDimTest, OnePointDimensionsTheSideWhereItLies) {
  AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  struct Case {
    float y;
    int16_t orientation;
    float normalY;
  };
  const Case cases[] = {{100, 1, 1}, {-100, 0, -1}};
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  for (const Case& c : cases) {
    s.Click(1500, c.y).Run();
    const std::vector<TEntRec> dims = Dims();
    ASSERT_FALSE(dims.empty());
    const TEntRec& d = dims.back();
    EXPECT_EQ(d.wdim.Orientation & 1, c.orientation) << c.y;
    EXPECT_NEAR(d.wdim.Normal.y, c.normalY, 1e-5) << c.y;
    // Its side points lie on the face of the wall the point was on.
    EXPECT_NEAR(WaCoSidePoint(d, 0).y, c.normalY * 150, 1e-3) << c.y;
  }
  EXPECT_EQ(Dims().size(), 2u);
}

}  // namespace

namespace {

// A dimension of the stretch after a junction; the junction taken away, the
// recompute deletes the dimension (one undo step brings it back).
TEST_F(WallDimTest, ADimensionWhoseBoundingJunctionIsGoneIsDeleted) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  TEntRec j;
  EntInit(j, VXEntWallJunc);
  j.junc.Bound = wall.wall.Bound;
  j.junc.Bound.Back = 1000, j.junc.Bound.Front = 1300;
  j.junc.Bound.Hinge = 0;  // on the +y side, the wall's left face
  j.junc.Surf = j.junc.Bound;
  j.junc.Kind = 4;
  ASSERT_TRUE(WallPartAdd(j, wall));
  ASSERT_TRUE(EntUpdate(wall));
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Click(2500, 100).Run();
  ASSERT_EQ(Dims().size(), 1u);
  const TEntRec dim = Dims()[0];
  EXPECT_FLOAT_EQ(dim.wdim.Bound.Back, 1300);
  EXPECT_FLOAT_EQ(dim.wdim.Bound.Front, 4000);

  wall = Reread(wall);
  std::vector<TEntRec> js = Juncs(wall);
  ASSERT_EQ(js.size(), 1u);
  ASSERT_TRUE(WallPartRemove(js[0], wall));
  ASSERT_TRUE(EntUpdate(wall));
  const int steps = UndoStepCount();
  s.Click(2500, 150 + 5 * DimSettingsGet().DimTextSize).Run();
  EXPECT_TRUE(Dims().empty());
  EXPECT_EQ(UndoStepCount(), steps + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Dims().size(), 1u);
}

}  // namespace

namespace {

// Rows close together make texts overlap: F5 goes on to the next text at
// the picked place, and that one is placed.
TEST_F(WallDimTest, F5ChoosesTheNextTextAtThePlace) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  AddOpening(wall, 3, 1000, 2200, 900, 2100, 150);
  TWallDimSettings st;
  WallDimSettingsDefaults(st);
  st.b3.dist[0] = st.b3.dist[1] = st.b3.dist[2] = 20;
  ASSERT_TRUE(WallDimSettingsStore(st));
  ScriptedSession s(-1000, -2000, 10);
  s.Start(kCmd);
  s.Click(2000, 100).Run();
  ASSERT_EQ(Dims().size(), 1u);
  const TEntRec dim = Dims()[0];
  // A place where two texts lie, on the 10-unit pixels the clicks fall on.
  TVec3 at{};
  TWallDimTextHit second{};
  for (const TextAt& t : Texts(dim)) {
    TWallDimTextHit h{};
    h.Pick = TVec3{std::round(t.centre.x / 10) * 10, std::round(t.centre.y / 10) * 10, 0};
    h.Wanted = 2;
    WallDimTextAt(dim, h);
    if (h.Count >= 2) {
      at = h.Pick;
      second = h;
      break;
    }
  }
  ASSERT_GE(second.Count, 2);
  s.Key(kS9).Click(at.x, at.y).Run();
  EXPECT_EQ(s.KeyLabel(5), ScriptedSession::Msg(6579, 8));
  s.Key(kF5).Click(at.x + 300, at.y + 600).Run();
  const TEntRec now = Reread(dim);
  int16_t mode = 0;
  if (IsNil(second.HitPart)) {
    mode = now.wdim.ManText;
  } else {
    TLglAddr first = now.wdim.firstPart;
    TWallDimPart p;
    bool inner = false;
    for (TLglAddr a = now.wdim.firstInner; !IsNil(a) && WallDimPartGet(p, a); a = p.next)
      inner = inner || LglAddrEqual(a, second.HitPart);
    if (inner) first = now.wdim.firstInner;
    ASSERT_TRUE(WallDimPartGet(p, second.HitPart));
    const int slot[] = {kSlotA, kSlotA, kSlotD, kSlotB, kSlotS, kSlotC};
    mode = p.textFlags[slot[second.HitKind]];
  }
  EXPECT_EQ(mode & 4, 4);
}

}  // namespace

namespace {

// The pieces of an explosion on a layer, by kind, and the measured stretches
// of its linear dimensions as "x1-x2" along a wall on the x axis.
struct TPieces {
  int dims = 0, texts = 0, lines = 0, arcs = 0;
  std::vector<std::string> stretches, words;
};
TPieces PiecesOf(const std::vector<TEntRec>& all) {
  TPieces p;
  for (const TEntRec& e : all) {
    switch (e.kind) {
      case VXEntDim: {
        ++p.dims;
        float a = e.dim.dmpt1.x, b = e.dim.dmpt2.x;
        if (a > b) std::swap(a, b);
        p.stretches.push_back(std::to_string(int(std::lround(a))) + "-" + std::to_string(int(std::lround(b))));
        break;
      }
      case VXEntTxt:
        ++p.texts;
        p.words.push_back(StrStd(e.text.txt));
        break;
      case VXEntLin: ++p.lines; break;
      case VXEntArc: ++p.arcs; break;
      default: break;
    }
  }
  std::sort(p.stretches.begin(), p.stretches.end());
  std::sort(p.words.begin(), p.words.end());
  return p;
}

// A straight wall with a window dissolved into linear dimensions: one per
// stretch of each row, the window's height as a text, on the current layer;
// one undo step gives the wall dimension back.
TEST_F(WallDimTest, StraightWallExplodesIntoLinearDimensionsAndUndoRestores) {
  ScriptedSession s(-1000, -2000, 10);
  const TEntRec dim = WallWithWindowDimensioned(s);
  ASSERT_EQ(dim.kind, VXEntWallDim);
  const std::string before = Image();
  const int steps = UndoStepCount();
  const size_t others = Entities(dimLayer).size();

  // Without replace the wall dimension stays; the pieces only come back.
  {
    TEntRec d = dim;
    std::vector<TEntRec> pieces;
    EXPECT_GT(WallDimExplodePieces(d, pieces), 0);
    EXPECT_EQ(Dims().size(), 1u);
    EXPECT_EQ(Entities(dimLayer).size(), others);
  }

  // Dissolved through the edit menu (S9, F1) with a window round it.
  s.Key(kS9).Key(kF1).Run();
  s.Click(-300, -300).Click(4300, 2500).Key(kSF10).Run();
  EXPECT_TRUE(Dims().empty());
  EXPECT_EQ(UndoStepCount(), steps + 1);
  std::vector<TEntRec> made;
  for (const TEntRec& e : Entities(dimLayer))
    if (e.kind != VXEntWallDim) made.push_back(e);
  const TPieces p = PiecesOf(made);
  // Openings row: to the window, over it, after it; stretches row: the
  // wall; overall: the wall.
  const std::vector<std::string> want = {"0-1000", "0-4000", "0-4000", "1000-2200", "2200-4000"};
  EXPECT_EQ(p.stretches, want);
  EXPECT_EQ(p.arcs, 0);
  ASSERT_GE(p.texts, 1);
  Str255 height;
  LenToDimStr(height.b, 1200);
  EXPECT_NE(std::find(p.words.begin(), p.words.end(), height.str()), p.words.end());
  for (const TEntRec& e : made) {
    if (e.kind != VXEntDim) continue;
    // The dimension lines stand beyond the wall's upper side (y 150), the
    // measured points on it, the texts placed where the wall dimension had them.
    EXPECT_NEAR(e.dim.dmpt1.y, 150, 0.5);
    EXPECT_NEAR(e.dim.dmpt2.y, 150, 0.5);
    EXPECT_GT(e.dim.dmpt3.y, 150);
    EXPECT_EQ(e.dim.dmman, 1);
    EXPECT_FLOAT_EQ(e.dim.dmtxtsz, dim.wdim.TextSize);
  }
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Dims().size(), 1u);
  EXPECT_EQ(Entities(dimLayer).size(), others);
  EXPECT_EQ(Image(), before);
}

// Rows switched off leave their dimensions out; a hidden overall text
// keeps its dimension, which then places its text itself.
TEST_F(WallDimTest, RowModesChooseTheDimensionsOfTheExplosion) {
  ScriptedSession s(-1000, -2000, 10);
  const TEntRec dim = WallWithWindowDimensioned(s);
  ASSERT_EQ(dim.kind, VXEntWallDim);
  struct Case {
    const char* what;
    std::function<void(TEntWallDimPart&)> change;
    std::vector<std::string> stretches;
    int manual;
  } cases[] = {
      {"as made", [](TEntWallDimPart&) {}, {"0-1000", "0-4000", "0-4000", "1000-2200", "2200-4000"}, 5},
      {"no overall row", [](TEntWallDimPart& w) { w.OuterType = 0; }, {"0-1000", "0-4000", "1000-2200", "2200-4000"}, 4},
      {"no stretches row", [](TEntWallDimPart& w) { w.InnerType = 0; }, {"0-1000", "0-4000", "1000-2200", "2200-4000"}, 4},
      {"no openings row", [](TEntWallDimPart& w) { w.PartsType = 0; }, {"0-4000", "0-4000"}, 2},
      {"the overall text hidden", [](TEntWallDimPart& w) { w.ManText |= 2; },
       {"0-1000", "0-4000", "0-4000", "1000-2200", "2200-4000"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEntRec d = dim;
    c.change(d.wdim);
    std::vector<TEntRec> pieces;
    WallDimExplodePieces(d, pieces);
    const TPieces p = PiecesOf(pieces);
    EXPECT_EQ(p.stretches, c.stretches);
    int manual = 0;
    for (const TEntRec& e : pieces) manual += e.kind == VXEntDim && e.dim.dmman == 1;
    EXPECT_EQ(manual, c.manual);
  }
  EXPECT_EQ(Dims().size(), 1u);  // nothing was stored
}

// An arc wall gives arcs, extension lines, marks and texts, no linear
// dimension.
TEST_F(WallDimTest, ArcWallExplodesIntoArcsLinesAndTexts) {
  ArcWall();
  const float c = float(std::cos(std::numbers::pi / 4)), sn = float(std::sin(std::numbers::pi / 4));
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmd);
  s.Click(2140 * c, 2140 * sn).Run();
  ASSERT_EQ(Dims().size(), 1u);
  ASSERT_TRUE(Dims()[0].wdim.Bound.IsArc);
  const int steps = UndoStepCount();
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanAllLayers);
  EXPECT_EQ(WallDimExplodeAll(scan, dimLayer), 1);
  EXPECT_TRUE(Dims().empty());
  EXPECT_EQ(UndoStepCount(), steps + 1);
  std::vector<TEntRec> made;
  for (const TEntRec& e : Entities(dimLayer)) made.push_back(e);
  const TPieces p = PiecesOf(made);
  EXPECT_EQ(p.dims, 0);
  EXPECT_GE(p.arcs, 2);  // the stretches row and the overall row
  EXPECT_GE(p.texts, 2);
  EXPECT_GE(p.lines, 4);
  for (const TEntRec& e : made)
    if (e.kind == VXEntArc) {
      EXPECT_NEAR(e.arc.Center.x, 0, 1e-3);
      EXPECT_NEAR(e.arc.Center.y, 0, 1e-3);
      EXPECT_GT(e.arc.Radius, 2150);  // beyond the outer side
      EXPECT_NEAR(e.arc.Endang - e.arc.Startang, std::numbers::pi / 2, 1e-3);
    }
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Dims().size(), 1u);
}

}  // namespace
