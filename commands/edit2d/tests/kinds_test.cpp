// Every common entity kind through each transform command: rotate, mirror,
// enlarge, copy by vector and stretch of a window round the entity move
// its characteristic point as the transform says, and undo gives the
// drawing back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int16_t kSF10 = 349;

// One row of the kind table: make puts an entity into the drawing, anchor reads the point to be
// followed out of a record. Writing "class KindsTest" inside the signature also declares the
// fixture, which is defined only below.
struct TKindCase {
  const char* name;
  std::function<TEntRec(class KindsTest&)> make;
  std::function<TVec3(const TEntRec&)> anchor;
};

// The using lines make the base's builders public, because the free functions and lambdas of the
// table call them from outside the class.
class KindsTest : public EditFixture {
 public:
  using EditFixture::Arc;
  using EditFixture::Circle;
  using EditFixture::Line;
  using EditFixture::WallWithOpening;
  void SetUp() override {
    EditFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    // 2 selects by window, so the last two clicks of each script, (-200, -200) and (200, 200), are
    // window corners that enclose the whole entity.
    es.selMode = 2;
    // Radians: a quarter turn takes (40, 20) to (-20, 40), as the rotate row expects.
    es.rotAngle = float(M_PI / 2);
    es.factor[0] = es.factor[1] = 2;
    es.factor[2] = es.factor[3] = 1;
    EditSettingsPut(es);
  }
  // Takes its own copy of the record, so a caller must go on with the returned one, as Pline does
  // before it hangs vertices on it.
  TEntRec Added(TEntRec e) {
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  // The entity of the case's kind: the only one of it, or the newest.
  TEntRec Newest(int16_t kind) {
    // Stays zeroed when no entity has the kind. A later match overwrites an earlier one, so after
    // a copy this relies on AllEntities listing the new entity last.
    TEntRec out{};
    for (const TEntRec& e : AllEntities())
      if (e.kind == kind) out = e;
    return out;
  }
};

TEntRec Poly(KindsTest& t) {
  TEntRec e;
  EntInit(e, VXEntPly);
  const TVec3 q[4] = {{40, 20, 0}, {80, 20, 0}, {80, 50, 0}, {40, 50, 0}};
  for (int i = 0; i < 4; ++i) e.ply.poly[i] = q[i], e.ply.isln[i] = 1;
  e.ply.npnts = 4;
  e = t.Added(e);
  AddSquareHole(e, 50, 30, 10);
  return e;
}
TEntRec Pline(KindsTest& t) {
  TEntRec e;
  EntInit(e, VXEntPln);
  // The polyline goes in first and its vertices are then chained through firstVert and lastVert of
  // this record; the EntUpdate at the end stores those ends.
  e = t.Added(e);
  for (TVec3 p : {TVec3{40, 20, 0}, TVec3{80, 20, 0}, TVec3{80, 50, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
  }
  EXPECT_TRUE(EntUpdate(e));
  return e;
}
TVec3 FirstVertex(const TEntRec& e) {
  TPolyvertRec v{};
  // The first vertex lives in the drawing file, not in the record, so the polyline must still be
  // there when this is called.
  EXPECT_TRUE(PolyvertGetFrom(v, e.pln.firstVert, e.pln.firstVert, CurDwgFile()));
  return v.point;
}
TEntRec Wall(KindsTest& t) { return t.WallWithOpening(40, 20, 80, 20, 6, 10, 20); }
// The middle of the axis: a reflection may turn the wall's direction.
TVec3 WallMiddle(const TEntRec& e) {
  TVec3 b, f;
  WaCoGetLine(e.wall.Bound, b, f);
  // The same whichever end comes first: (40, 20) to (80, 20) gives (60, 20), and mirrored (-60,
  // 20).
  return TVec3{(b.x + f.x) / 2, (b.y + f.y) / 2, 0};
}

std::vector<TKindCase> Cases() {
  return {
      {"line", [](KindsTest& t) { return t.Line(40, 20, 80, 20); }, [](const TEntRec& e) { return e.lin.pt1; }},
      {"3D line",
       [](KindsTest& t) {
         TEntRec e;
         EntInit(e, VXEntLn3);
         e.lin.pt1 = {40, 20, 5};
         e.lin.pt2 = {80, 20, 9};
         return t.Added(e);
       },
       [](const TEntRec& e) { return e.lin.pt1; }},
      {"circle", [](KindsTest& t) { return t.Circle(40, 20, 10); }, [](const TEntRec& e) { return e.arc.Center; }},
      {"arc", [](KindsTest& t) { return t.Arc(40, 20, 10, 0, 1); }, [](const TEntRec& e) { return e.arc.Center; }},
      {"point mark",
       [](KindsTest& t) {
         TEntRec e;
         EntInit(e, VXEntMrk);
         e.mrk.mrkpnt = {40, 20, 0};
         return t.Added(e);
       },
       [](const TEntRec& e) { return e.mrk.mrkpnt; }},
      {"polygon with a hole", Poly, [](const TEntRec& e) { return e.ply.poly[0]; }},
      {"polyline", Pline, FirstVertex},
      {"wall with an opening", Wall, WallMiddle},
      {"dimension",
       [](KindsTest& t) {
         TEntRec e;
         EntInit(e, VXEntDim);
         LinearDimSet(e.dim, 2, {40, 20, 0}, {80, 20, 0}, {60, 30, 0}, 5, 2, 1, "");
         e.dim.frstpt = {40, 20, 0};
         e.dim.dmtxtpt = {60, 32, 0};
         return t.Added(e);
       },
       [](const TEntRec& e) { return e.dim.dmpt1; }},
  };
}

// Runs the full product of kinds and transforms, each pair on a cleared drawing so that no result
// depends on an earlier one.
TEST_F(KindsTest, EveryKindThroughEveryTransformAndBack) {
  struct TXf {
    const char* name;
    int16_t cmd;
    // The clicks give the transform's own points first (centre, axis or vector), then the two
    // window corners.
    std::function<void(ScriptedSession&)> script;
    std::function<TVec3(const TVec3&)> expect;
    // How many entities the command adds; when it is not 0 the result is looked for in the newest
    // entity instead of the original.
    int copies;
  } xfs[] = {
      {"rotate 90 about the origin", 516, [](ScriptedSession& s) { s.Click(0, 0).Click(-200, -200).Click(200, 200); },
       [](const TVec3& p) { return TVec3{-p.y, p.x, p.z}; }, 0},
      {"mirror across the y axis", 518,
       [](ScriptedSession& s) { s.Click(0, -100).Click(0, 100).Click(-200, -200).Click(200, 200); },
       [](const TVec3& p) { return TVec3{-p.x, p.y, p.z}; }, 0},
      {"enlarge twice about the origin", 517, [](ScriptedSession& s) { s.Click(0, 0).Click(-200, -200).Click(200, 200); },
       [](const TVec3& p) { return TVec3{2 * p.x, 2 * p.y, p.z}; }, 0},
      {"copy 100 up", 501, [](ScriptedSession& s) { s.Click(0, 0).Click(0, 100).Click(-200, -200).Click(200, 200); },
       [](const TVec3& p) { return TVec3{p.x, p.y + 100, p.z}; }, 1},
      {"stretch a window round it", 563,
       [](ScriptedSession& s) { s.Click(0, 0).Click(10, 0).Click(-200, -200).Click(200, 200); },
       [](const TVec3& p) { return TVec3{p.x + 10, p.y, p.z}; }, 0},
  };
  for (const TKindCase& k : Cases()) {
    for (const TXf& x : xfs) {
      ClearDrawing();
      const TEntRec made = k.make(*this);
      const int16_t kind = made.kind;
      const TVec3 before = k.anchor(Get(made));
      // Image and step count are taken after the entity is made, so the undo loop below stops
      // before it would take back the making itself.
      const std::string start = Image();
      const int steps = UndoStepCount();
      RunCommand(x.cmd, x.script);
      EXPECT_EQ(CountKind(kind), 1 + x.copies) << k.name << ", " << x.name;
      const TVec3 want = x.expect(before);
      // Get reads the entity from the drawing again, since made still holds the values from before
      // the command.
      const TVec3 got = k.anchor(x.copies ? Newest(kind) : Get(made));
      // Only x and y are compared; the z in the expected point is not checked.
      EXPECT_NEAR(got.x, want.x, 0.05) << k.name << ", " << x.name;
      EXPECT_NEAR(got.y, want.y, 0.05) << k.name << ", " << x.name;
      while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
      // Compared inside EXPECT_TRUE, so a failure prints the case names and not two whole drawing
      // images.
      EXPECT_TRUE(Image() == start) << k.name << ", " << x.name << ": undo";
    }
  }
}

}  // namespace
