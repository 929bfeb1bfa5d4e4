// Polyline editing (command 19) and polyline holes (command 20) driven
// through the input gate: vertices inserted, deleted and moved, segments
// bent, straightened and broken, polylines closed, exploded and joined,
// corners filleted and chamfered, holes added, deleted and released; each
// change undone back to the drawing it started from.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <vector>

#include "shell/cmdloop.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/database/drawing.h"
#include "kernel/base/measures.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF5 = 319, kF6 = 320, kF7 = 321, kF9 = 323, kF10 = 324;
constexpr int16_t kSF1 = 340, kSF2 = 341, kSF3 = 342, kSF4 = 343, kSF6 = 345, kSF7 = 346, kSF10 = 349;

struct Vert {
  float x, y, bulge = 0;
};

class PolyEditTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // windows
    EditSettingsPut(es);
    Corner(0, 0, 0, true);
  }
  void Corner(float radius, float d1, float d2, bool trim) {
    TTrimSettings ts = TrimSettingsGet();
    ts.filletRadius = radius;
    ts.chamfer1 = d1;
    ts.chamfer2 = d2;
    ts.filletTrim = trim ? 1 : 0;
    ASSERT_TRUE(TrimSettingsPut(ts));
  }
  TEntRec Pline(const std::vector<Vert>& vs, bool closed) {
    TEntRec e;
    EntInit(e, VXEntPln);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    e.pln.pclos = closed ? 1 : 0;
    for (const Vert& p : vs) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {p.x, p.y, 0};
      if (p.bulge != 0) v.kind = kVertArc, v.bulge = p.bulge;
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  // The vertices of the polyline's outline.
  static std::vector<Vert> Verts(const TEntRec& e) {
    std::vector<Vert> out;
    TPolyvertRec v{};
    for (TLglAddr a = e.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, e.pln.firstVert); a = v.next) {
      out.push_back({v.point.x, v.point.y, PolyvertIsArc(v) ? v.bulge : 0});
      if (v.last) break;
    }
    return out;
  }
  static void ExpectVerts(const TEntRec& e, const std::vector<Vert>& want) {
    const std::vector<Vert> got = Verts(e);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x, want[i].x, 1e-2);
      EXPECT_NEAR(got[i].y, want[i].y, 1e-2);
      EXPECT_NEAR(got[i].bulge, want[i].bulge, 1e-3);
    }
  }
  std::vector<TEntRec> Plines() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPln) out.push_back(e);
    return out;
  }
  TEntRec OnlyPline() {
    std::vector<TEntRec> p = Plines();
    EXPECT_EQ(p.size(), 1u);
    return p.empty() ? TEntRec{} : p[0];
  }
  static int Holes(const TEntRec& e) {
    int n = 0;
    TEntRec h{};
    for (TLglAddr a = e.pln.firstHole; !IsNil(a) && PlineGetFrom(h, a, e.file); a = h.next) ++n;
    return n;
  }
  // The command started at the bottom of a fresh stack and the script run;
  // the session is left open for the checks of what the user sees.
  void Edit(ScriptedSession& s, int16_t cmd = 19) {
    s.Start(cmd);
    ASSERT_TRUE(s.Run());
  }
  void Info(const ScriptedSession& s, int16_t msg) {
    EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(msg), 0), 0u) << s.Info() << " | wanted " << ScriptedSession::Msg(msg);
  }
  bool Logged(const ScriptedSession& s, int16_t msg) {
    for (const std::string& t : s.InfoLog())
      if (t.find(ScriptedSession::Msg(msg)) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PolyEditTest, TheCommandIsReachableFromThePolylineInputAndKeepsItsFunction) {
  EXPECT_TRUE(CommandBuilt(19));
  EXPECT_TRUE(CommandBuilt(20));
  {
    ScriptedSession s;
    Edit(s);
    EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4292, 8));
    EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(2987, 8));
    EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(4864, 8));
    s.Key(kF3).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3008));
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  // The choice lasts into the next run.
  ScriptedSession s;
  Edit(s);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3008));
  s.Key(kF1).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

// The main menu's polyline item types Shift+F5, Shift+F6 at the root; the
// empty polyline input offers the holes (F5) and the polyline editing (F6).
TEST_F(PolyEditTest, ThePolylineInputStartsBothCommands) {
  RegisterContourInput();
  RegisterCurveCommands();
  RegisterViewMenuCommands();
  RegisterPolylineAndZoomCommands();
  RegisterEditCommands();
  Pline({{0, 0}, {100, 0}, {100, 100}}, false);
  struct Case {
    int16_t key, command, prompt;
  };
  for (const Case& c : {Case{kF6, 19, 3006}, Case{kF5, 20, 5887}}) {
    SCOPED_TRACE(c.command);
    PlineEditFunction() = kF1;
    ScriptedSession s;
    s.Start(kCmdRoot);
    ASSERT_TRUE(s.Run());
    s.Key(344).Key(345).Run();
    ASSERT_EQ(s.Command(), 3) << "the polyline input waits for its first point";
    s.Key(c.key).Run();
    EXPECT_EQ(s.Command(), 3);
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(c.prompt));
    EXPECT_TRUE(s.Info().empty() || s.Info().find(ScriptedSession::Msg(1366)) == std::string::npos) << s.Info();
    // The command works from there and gives the polyline input back.
    if (c.command == 19) {
      s.Key(kF2).Click(100, 1).Run();
      ExpectVerts(OnlyPline(), {{0, 0}, {100, 100}});
    }
    s.Key(kSF10).Run();
    EXPECT_NE(s.Prompt(), ScriptedSession::Msg(c.prompt));
  }
}

TEST_F(PolyEditTest, VerticesAreInsertedDeletedAndMovedAndEachStepUndoes) {
  Pline({{0, 0}, {100, 0}, {100, 100}}, false);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s;
  Edit(s);
  // Insert: the click picks the segment, the second gives the new vertex.
  s.Key(kF1).Click(50, 2).Click(50, -20).Run();
  ExpectVerts(OnlyPline(), {{0, 0}, {50, -20}, {100, 0}, {100, 100}});
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(3017)), std::string::npos) << s.Info();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(483)), std::string::npos);
  // Delete.
  s.Key(kF2).Click(100, 1).Run();
  ExpectVerts(OnlyPline(), {{0, 0}, {50, -20}, {100, 100}});
  // Move.
  s.Key(kF3).Click(100, 99).Click(80, 120).Run();
  ExpectVerts(OnlyPline(), {{0, 0}, {50, -20}, {80, 120}});
  // Nothing near: no vertex is picked and the info line says why.
  s.Key(kF2).Click(300, 300).Run();
  Info(s, 2974);
  s.Key(kF2).Click(25, -10).Run();  // on the polyline, but no vertex near
  Info(s, 2975);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(UndoStepCount(), steps + 3);
  UndoBackTo(steps, before);
}

// A key the command does not take goes to the global keys: here the undo
// key, and the command goes on.
TEST_F(PolyEditTest, OtherKeysReachTheGlobalKeysAndTheCommandGoesOn) {
  RegisterGlobalEscape();
  Pline({{0, 0}, {100, 0}, {100, 100}}, false);
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kF2).Click(100, 1).Run();
  ExpectVerts(OnlyPline(), {{0, 0}, {100, 100}});
  s.Key(522).Run();
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3007));
  s.Click(100, 1).Run();
  ExpectVerts(OnlyPline(), {{0, 0}, {100, 100}});
}

// While a vertex is dragged the preview gives the length and area the
// polyline would have; with live values off (Shift+F9) it gives none.
TEST_F(PolyEditTest, ThePreviewShowsTheValuesOfTheDraggedPolyline) {
  Pline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  ScriptedSession s;
  Edit(s);
  s.Key(kF3).Click(100, 99).Run();
  EXPECT_EQ(DragState().DragMode, 64);
  ShellStatus().info.clear();
  DragPreview(TVec3{100, 200, 0}, 1);  // the corner pulled up to (100, 200)
  Str255 want;
  MsgSet(want, 255, 483);
  MsgAddDis(want, 255, 100 + 100 + 200 + float(std::hypot(100.0, 100.0)));
  MsgAdd(want, 255, 6153);
  MsgAddArea(want, 255, 15000);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(want.str()));
  s.Key(kSF10).Run();  // the move is broken off: nothing changed
  ExpectVerts(OnlyPline(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  EXPECT_EQ(DragState().DragMode, 0);
  s.Key(348).Key(kF3).Click(100, 99).Run();
  ShellStatus().info.clear();
  DragPreview(TVec3{100, 200, 0}, 1);
  EXPECT_TRUE(s.Info().empty()) << s.Info();
}

TEST_F(PolyEditTest, AVertexInsertedIntoAnArcSplitsItsSweep) {
  // A half circle from (0, 0) to (100, 0) through (50, -50).
  Pline({{0, 0, 1}, {100, 0}}, false);
  ScriptedSession s;
  Edit(s);
  s.Key(kF1).Click(50, -49).Click(50, -50).Run();
  const float q = std::tan(float(M_PI) / 8);  // each half a quarter circle
  ExpectVerts(OnlyPline(), {{0, 0, q}, {50, -50, q}, {100, 0}});
}

TEST_F(PolyEditTest, MovingAnEndOntoTheOtherEndClosesThePolyline) {
  Pline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false);
  ScriptedSession s;
  Edit(s);
  s.Key(kF3).Click(0, 99).Click(0.2f, 0.2f).Run();
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 1);
  ExpectVerts(p, {{0, 0}, {100, 0}, {100, 100}});
}

TEST_F(PolyEditTest, DeletingAVertexOfATwoVertexPolylineDeletesIt) {
  Pline({{0, 0}, {100, 0}}, false);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s;
  Edit(s);
  s.Key(kF2).Click(0, 1).Run();
  EXPECT_TRUE(Plines().empty());
  EXPECT_TRUE(Logged(s, 6539));
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, SegmentsAreBentThroughAPointAndStraightened) {
  Pline({{0, 0}, {100, 0}, {100, 100}}, false);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kF9).Click(50, 1).Click(50, 50).Run();  // left of 0,0 -> 100,0: clockwise half circle
  ExpectVerts(OnlyPline(), {{0, 0, -1}, {100, 0}, {100, 100}});
  const std::string bent = Image();
  s.Key(kF10).Click(100, 50).Run();  // a straight segment: refused
  Info(s, 2976);
  s.Key(kF10).Click(50, 50).Click(50, -50).Run();  // bent anew to the other side
  ExpectVerts(OnlyPline(), {{0, 0, 1}, {100, 0}, {100, 100}});
  s.Key(kF9).Click(50, -50).Run();  // F9 on an arc straightens it
  ExpectVerts(OnlyPline(), {{0, 0}, {100, 0}, {100, 100}});
  s.Key(kF9).Click(50, 1).Click(60, 0).Run();  // three points in a line: no arc
  Info(s, 739);
  s.Key(kSF10);
  s.Run();
  UndoBackTo(steps + 1, bent);
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, ASegmentMovesParallelAndAVertexSlidesKeepingDirections) {
  Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  // The bottom segment through (50, -20); its neighbours follow along their lines.
  s.Key(kF6).Click(50, 1).Click(50, -20).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(3065)), std::string::npos) << s.Info();
  ExpectVerts(OnlyPline(), {{0, -20}, {100, -20}, {100, 60}, {0, 60}});
  // The vertex (100, -20) to (120, -30): its segments keep their directions.
  s.Key(kF5).Click(100, -19).Click(120, -30).Run();
  ExpectVerts(OnlyPline(), {{0, -30}, {120, -30}, {120, 60}, {0, 60}});
  s.Key(kSF10);
  s.Run();
  EXPECT_EQ(UndoStepCount(), steps + 2);
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, SlidingIsRefusedBetweenParallelSegmentsAndAtOpenEnds) {
  // (50, 0) lies on the line of its neighbours: the segment from it has a
  // neighbour parallel to it.
  Pline({{0, 0}, {50, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  Pline({{200, 0}, {300, 0}, {300, 60}}, false);
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kF6).Click(75, 1).Run();
  Info(s, 3078);
  s.Key(kF6).Click(250, 1).Run();  // the first segment of an open polyline
  Info(s, 3078);
  s.Key(kF6).Click(300, 30).Click(330, 30).Run();  // the last one
  EXPECT_EQ(Image(), before);
}

TEST_F(PolyEditTest, APolylineWithHolesIsNotBroken) {
  TEntRec outer = Pline({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, true);
  TEntRec hole;
  EntInit(hole, VXEntPln);
  ASSERT_TRUE(PlineAddTo(outer, hole));
  for (TVec3 q : {TVec3{100, 100, 0}, TVec3{200, 100, 0}, TVec3{150, 200, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = q;
    ASSERT_TRUE(PolyvertAddTo(v, hole.pln.firstVert, hole.pln.lastVert, CurDwgFile()));
  }
  ASSERT_TRUE(PlinePut(hole));
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kF7).Click(150, 0).Run();
  Info(s, 6173);
  EXPECT_EQ(Image(), before);
}

TEST_F(PolyEditTest, APolylineIsClosedAndBrokenAtASegment) {
  Pline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF1).Click(50, 0).Run();
  Info(s, 6831);
  EXPECT_EQ(OnlyPline().pln.pclos, 1);
  s.Click(50, 0).Run();
  Info(s, 6832);
  // Breaking the closing segment only opens it again.
  s.Key(kF7).Click(0, 50).Run();
  Info(s, 4658);
  EXPECT_EQ(OnlyPline().pln.pclos, 0);
  ExpectVerts(OnlyPline(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // A middle segment: two polylines.
  s.Key(kF7).Click(100, 50).Run();
  std::vector<TEntRec> p = Plines();
  ASSERT_EQ(p.size(), 2u);
  ExpectVerts(p[0], {{0, 0}, {100, 0}});
  ExpectVerts(p[1], {{100, 100}, {0, 100}});
  s.Key(kSF10);
  s.Run();
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, BreakingAClosedPolylineOpensItAtTheSegment) {
  Pline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kF7).Click(100, 50).Run();
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 0);
  ExpectVerts(p, {{100, 100}, {0, 100}, {0, 0}, {100, 0}});
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, ExplodingGivesOneElementPerSegmentHolesIncluded) {
  const TEntRec open = Pline({{0, 0}, {100, 0, 0.5f}, {200, 0}, {200, 100}}, false);
  ScriptedSession s;
  Edit(s);
  const int steps = UndoStepCount();
  const std::string before = Image();
  s.Key(kSF2).Click(50, 0).Run();
  Info(s, 3023);
  EXPECT_EQ(CountKind(VXEntLin), 2);
  EXPECT_EQ(CountKind(VXEntArc), 1);
  EXPECT_EQ(CountKind(VXEntPln), 0);
  UndoBackTo(steps, before);
  (void)open;
  ClearDrawing();
  // A closed square with a closed triangle as its hole: 4 + 3 elements.
  TEntRec outer = Pline({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, true);
  TEntRec hole;
  EntInit(hole, VXEntPln);
  ASSERT_TRUE(PlineAddTo(outer, hole));
  for (TVec3 q : {TVec3{100, 100, 0}, TVec3{200, 100, 0}, TVec3{150, 200, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = q;
    ASSERT_TRUE(PolyvertAddTo(v, hole.pln.firstVert, hole.pln.lastVert, CurDwgFile()));
  }
  hole.pln.pclos = 1;
  ASSERT_TRUE(PlinePut(hole));
  s.Click(150, 0).Run();
  EXPECT_EQ(CountKind(VXEntLin), 7);
}

TEST_F(PolyEditTest, JoiningBuildsAPolylineFromTouchingPiecesOnly) {
  Line(0, 0, 100, 0);
  Arc(100, 50, 50, -float(M_PI) / 2, float(M_PI) / 2);  // (100, 0) round to (100, 100)
  Line(100, 100, 0, 100);
  Line(300, 300, 400, 300);  // does not touch
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF3).Click(10, 0).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(3024)), std::string::npos) << s.Info();
  ASSERT_EQ(CountKind(VXEntPln), 1);
  EXPECT_EQ(CountKind(VXEntLin), 1);  // the line that does not touch stays
  EXPECT_EQ(CountKind(VXEntArc), 0);
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 0);
  ExpectVerts(p, {{0, 0}, {100, 0, 1}, {100, 100}, {0, 100}});
  // A polyline picked for a join, and nothing at the click.
  s.Click(50, 0).Run();
  Info(s, 3027);
  s.Click(600, 600).Run();
  Info(s, 3028);
  // The isolated line becomes a polyline of two vertices.
  s.Click(350, 300).Run();
  EXPECT_EQ(CountKind(VXEntPln), 2);
  EXPECT_EQ(CountKind(VXEntLin), 0);
  s.Key(kSF10);
  s.Run();
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, AChainBackToItsStartClosesAndKeepOriginalsLeavesThePieces) {
  Line(0, 0, 100, 0);
  Line(100, 0, 100, 100);
  Line(100, 100, 0, 100);
  Line(0, 100, 0, 0);
  ScriptedSession s;
  Edit(s);
  s.Key(kSF3).Key(kSF4).Click(50, 0).Run();
  EXPECT_EQ(CountKind(VXEntLin), 4);  // kept
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 1);
  EXPECT_EQ(Verts(p).size(), 4u);  // no duplicate last vertex
  float area = 0;
  ASSERT_TRUE(PlineArea(p, area, true));
  EXPECT_NEAR(std::fabs(area), 10000, 1);
}

// ---- Corners --------------------------------------------------------------------------

TEST_F(PolyEditTest, ACornerIsFilletedInOneUndoStep) {
  Corner(10, 0, 0, false);
  Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF6).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4866));
  s.Click(50, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4867));
  s.Click(100, 30).Run();
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 1);
  EXPECT_EQ(CountKind(VXEntLin) + CountKind(VXEntArc), 0);
  const float q = std::tan(float(M_PI) / 8);
  const std::vector<Vert> v = Verts(p);
  ASSERT_EQ(v.size(), 5u);
  // The rounded corner: a quarter circle between (90, 0) and (100, 10), in
  // either direction of the rebuilt outline.
  bool found = false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].bulge == 0) continue;
    const Vert& a = v[i];
    const Vert& b = v[(i + 1) % v.size()];
    EXPECT_NEAR(std::fabs(a.bulge), q, 1e-3);
    EXPECT_NEAR(std::fabs(a.x - b.x), 10, 0.01);
    EXPECT_NEAR(std::fabs(a.y - b.y), 10, 0.01);
    EXPECT_NEAR(std::min(a.x, b.x), 90, 0.01);
    EXPECT_NEAR(std::min(a.y, b.y), 0, 0.01);
    found = true;
  }
  EXPECT_TRUE(found);
  float area = 0;
  ASSERT_TRUE(PlineArea(p, area, true));
  EXPECT_NEAR(std::fabs(area), 6000 - (100 - 25 * float(M_PI)), 0.5);
  // The drawing's trim switch is as it was.
  EXPECT_EQ(TrimSettingsGet().filletTrim, 0);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(UndoStepCount(), steps + 1);
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, ARadiusTooLargeForTheSegmentsLeavesTheShape) {
  Corner(80, 0, 0, true);
  Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  ScriptedSession s;
  Edit(s);
  s.Key(kSF6).Click(50, 0).Click(100, 30).Run();
  EXPECT_TRUE(Logged(s, 4873));
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 1);
  EXPECT_EQ(Verts(p).size(), 4u);
  float area = 0;
  ASSERT_TRUE(PlineArea(p, area, true));
  EXPECT_NEAR(std::fabs(area), 6000, 0.5);
  EXPECT_EQ(CountKind(VXEntLin) + CountKind(VXEntArc), 0);
}

TEST_F(PolyEditTest, AChamferKeepsHolesAndSubKindAndUndoes) {
  Corner(0, 10, 20, true);
  TEntRec outer = Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  outer.pln.Typ = 1;
  ASSERT_TRUE(EntUpdate(outer));
  Pline({{40, 20}, {60, 20}, {60, 40}, {40, 40}}, true);
  // Command 20 makes the small square a hole of the big one.
  {
    ScriptedSession s;
    Edit(s, 20);
    PlineHoleModePut(0);
    s.Click(50, 0).Click(35, 15).Click(65, 45).Run();
    EXPECT_EQ(Plines().size(), 1u);
    EXPECT_EQ(Holes(OnlyPline()), 1);
    s.Key(kSF10).Key(kSF10).Key(kSF10);
    s.Run();
  }
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF7).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4871));
  s.Click(50, 0).Click(100, 30).Run();
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 1);
  EXPECT_EQ(p.pln.Typ, 1);
  EXPECT_EQ(Holes(p), 1);
  EXPECT_EQ(Verts(p).size(), 5u);
  float area = 0;
  ASSERT_TRUE(PlineArea(p, area, true));
  EXPECT_NEAR(std::fabs(area), 6000 - 100 - 400, 0.5);  // the bevel and the hole taken off
  // A hole picked as the corner's segment is refused.
  s.Click(40, 30).Run();
  Info(s, 4870);
  s.Key(kSF10).Key(kSF10);
  s.Run();
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, TheCornerModeRefusesOtherPolylinesAndArcsForAChamfer) {
  Corner(0, 5, 5, true);
  Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  Pline({{200, 0}, {300, 0, 1}, {300, 60}}, false);
  ScriptedSession s;
  Edit(s);
  s.Key(kSF7).Click(50, 0).Click(250, 0).Run();
  Info(s, 4868);
  s.Key(kSF10).Key(kSF7).Click(250, 0).Click(329, 30).Run();  // a line and an arc
  EXPECT_TRUE(Logged(s, 4872));
  EXPECT_EQ(Plines().size(), 2u);
}

// ---- Holes -------------------------------------------------------------------------------

TEST_F(PolyEditTest, HolesAreAddedDeletedAndReleased) {
  Pline({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, false);  // open: closed on the pick
  Pline({{50, 50}, {100, 50}, {100, 100}, {50, 100}}, true);
  Pline({{150, 50}, {200, 50}, {200, 100}}, true);
  const int steps = UndoStepCount();
  const std::string before = Image();
  PlineHoleModePut(0);
  ScriptedSession s;
  Edit(s, 20);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5887));
  s.Click(150, 0).Run();
  Info(s, 5866);
  EXPECT_EQ(Plines()[0].pln.pclos, 1);
  s.Click(40, 40).Click(210, 110).Run();
  ASSERT_EQ(Plines().size(), 1u);
  EXPECT_EQ(Holes(OnlyPline()), 2);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(5862)), std::string::npos) << s.Info();
  float area = 0;
  ASSERT_TRUE(PlineArea(OnlyPline(), area, true));
  EXPECT_NEAR(std::fabs(area), 60000 - 2500 - 1250, 0.5);
  // Delete the square hole (F9), release the triangle (F10).
  s.Key(kF9).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5310));
  s.Click(75, 50).Run();
  Info(s, 5864);
  EXPECT_EQ(Holes(OnlyPline()), 1);
  s.Click(10, 10).Run();
  Info(s, 5870);
  s.Key(kF10).Click(175, 50).Run();
  Info(s, 5865);
  std::vector<TEntRec> p = Plines();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(Holes(p[0]), 0);
  EXPECT_EQ(p[1].pln.pclos, 1);
  ExpectVerts(p[1], {{150, 50}, {200, 50}, {200, 100}});
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  // The mode is kept with the drawing.
  EXPECT_EQ(PlineHoleModeGet(), 2);
  UndoBackTo(steps, before);
}

TEST_F(PolyEditTest, APolylineWithHolesOfItsOwnIsNotMadeAHole) {
  TEntRec big = Pline({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true);
  TEntRec mid = Pline({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, true);
  TEntRec small;
  EntInit(small, VXEntPln);
  ASSERT_TRUE(PlineAddTo(mid, small));
  for (TVec3 q : {TVec3{80, 80, 0}, TVec3{120, 80, 0}, TVec3{100, 120, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = q;
    ASSERT_TRUE(PolyvertAddTo(v, small.pln.firstVert, small.pln.lastVert, CurDwgFile()));
  }
  ASSERT_TRUE(PlinePut(small));
  (void)big;
  PlineHoleModePut(0);
  ScriptedSession s;
  Edit(s, 20);
  s.Click(150, 0).Click(40, 40).Click(160, 160).Run();
  EXPECT_TRUE(Logged(s, 5867));
  EXPECT_EQ(Plines().size(), 2u);
}

// A rounded corner of a polyline with a hole: undone, redone and undone
// again, each time the drawing it was; so is the hole's own step.
TEST_F(PolyEditTest, ACornerWithAHoleUndoesAndRedoes) {
  Corner(10, 0, 0, false);
  Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  Pline({{40, 20}, {60, 20}, {60, 40}, {40, 40}}, true);
  PlineHoleModePut(0);
  {
    ScriptedSession s;
    Edit(s, 20);
    s.Click(50, 0).Click(35, 15).Click(65, 45).Key(kSF10).Key(kSF10).Key(kSF10);
    s.Run();
  }
  const std::string holed = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF6).Click(50, 0).Click(100, 30).Run();
  const std::string after = Image();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), holed);
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(Image(), after);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Image(), holed);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(Image(), holed);
}

// The corner mode rebuilds the polyline with its attributes: a Czech text
// comes back unchanged, and so does a released hole's.
TEST_F(PolyEditTest, AttributesWithCzechTextSurviveTheCornerAndTheRelease) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  auto addText = [&](TEntRec& e) {
    TAtrRec a;
    AtrInit(a, 2);
    StrFromView(a.name, 12, "POPIS");
    StrFromView(a.s.str, 80, czech);
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  };
  auto textOf = [](const TEntRec& e) {
    TAtrRec a{};
    if (IsNil(e.firstAtr) || !AtrGetFrom(a, e.firstAtr, CurDwgFile())) return std::string();
    return std::string(StrView(a.s.str));
  };
  Corner(10, 0, 0, true);
  TEntRec outer = Pline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
  addText(outer);
  TEntRec inner = Pline({{40, 20}, {60, 20}, {60, 40}, {40, 40}}, true);
  addText(inner);
  PlineHoleModePut(0);
  {
    ScriptedSession s;
    Edit(s, 20);
    s.Click(50, 0).Click(35, 15).Click(65, 45).Key(kSF10).Key(kSF10).Key(kSF10);
    s.Run();
  }
  {
    ScriptedSession s;
    Edit(s);
    s.Key(kSF6).Click(50, 0).Click(100, 30).Key(kSF10).Key(kSF10);
    s.Run();
  }
  TEntRec p = OnlyPline();
  EXPECT_EQ(Verts(p).size(), 5u);
  EXPECT_EQ(textOf(p), czech);
  ASSERT_EQ(Holes(p), 1);
  PlineHoleModePut(2);
  {
    ScriptedSession s;
    Edit(s, 20);
    s.Click(50, 0).Click(50, 20).Key(kSF10).Key(kSF10);
    s.Run();
  }
  const std::vector<TEntRec> all = Plines();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(textOf(all[1]), czech);
  EXPECT_EQ(plat::OemToUtf8(textOf(all[1])), "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

// The corner of a straight and an arc segment of an open polyline gets a
// tangent arc; the polyline is built again from its free end in one piece.
TEST_F(PolyEditTest, TheCornerOfALineAndAnArcIsFilleted) {
  Corner(10, 0, 0, false);
  Pline({{0, 0}, {100, 0, 1}, {200, 0}}, false);  // a half circle below (100, 0) - (200, 0)
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s;
  Edit(s);
  s.Key(kSF6).Click(50, 0).Click(150, -50).Run();
  const TEntRec p = OnlyPline();
  EXPECT_EQ(p.pln.pclos, 0);
  const std::vector<Vert> v = Verts(p);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(std::min(v.front().x, v.back().x), 0, 0.01);
  EXPECT_NEAR(std::max(v.front().x, v.back().x), 200, 0.01);
  EXPECT_EQ(CountKind(VXEntLin) + CountKind(VXEntArc), 0);
  float length = 0;
  ASSERT_TRUE(PlineLength(p, length, true));
  EXPECT_LT(length, 100 + 50 * float(M_PI));  // the corner is cut short
  EXPECT_GT(length, 100 + 50 * float(M_PI) - 20);
  s.Key(kSF10).Key(kSF10);
  s.Run();
  UndoBackTo(steps, before);
}

// The area label follows a moved vertex inside the move's undo step.
TEST_F(PolyEditTest, TheAreaLabelFollowsTheChangeAndUndoesWithIt) {
  TEntRec p = Pline({{0, 0}, {3200, 0}, {3200, 3200}, {0, 3200}}, true);
  TAtrRec atr{};
  atr.file = p.file;
  AtrNumberedBuild(atr, 3, Str255("P={area:PLOCHA|}"), 0, 3, TVec3{10, 20, 0}, Str255("romanc"), 1, 0, 200);
  ASSERT_TRUE(AtrAdd(atr, p.firstAtr, p.lastAtr));
  ASSERT_TRUE(EntUpdateEx(p, 2));
  auto label = [&] {
    Str255 t;
    AtrNumberedText(OnlyPline(), 3, t);
    return t.str();
  };
  const int steps = UndoStepCount();
  const std::string before = Image(), was = label();
  ScriptedSession s(0.0f, 0.0f, 10.0f);
  Edit(s);
  s.Key(kF3).Click(3200, 3200).Click(6400, 3200).Run();
  EXPECT_NE(label(), was);
  s.Key(kSF10);
  s.Run();
  UndoBackTo(steps, before);
  EXPECT_EQ(label(), was);
}

// A fresh join takes lines and arcs of every layer that is on, and the
// polyline goes onto the layer of the picked element.
TEST_F(PolyEditTest, AJoinTakesPiecesOfEveryLayerThatIsOn) {
  const TLglAddr other = NewLayer("DRUHA");
  Line(0, 0, 100, 0);
  Line(100, 0, 100, 100, other);
  ScriptedSession s;
  Edit(s);
  s.Key(kSF3).Click(10, 0).Run();
  const TEntRec p = OnlyPline();
  ExpectVerts(p, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(LglAddrEqual(p.layer, CurLayer()));
  EXPECT_EQ(CountKind(VXEntLin), 0);
}

}  // namespace
