// The 3D polygon command: the point checks (repeats, crossing edges), the
// heights and the extra point of faces and slabs, the point prompt, and
// sessions through the input gate that close outlines, refuse points, keep
// one live entity and undo back to the start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/draw3d/create3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/polygon3d.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/model3d/menu3d.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/messages.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

TEntRec Input(std::initializer_list<TVec3> pts) {
  TEntRec e{};
  EntInit(e, VXEntPly);
  int i = 0;
  for (const TVec3& p : pts) e.ply.poly[i++] = p;
  e.ply.npnts = int16_t(i);
  return e;
}

TEST(Polygon3DChecks, RepeatsAndCrossings) {
  struct Case {
    const char* what;
    TEntRec in;
    bool distinct, clear, closingClear;
  } cases[] = {
      {"a square so far", Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), true, true, true},
      // Ending on vertex 1 touches the first edge, which counts as a crossing.
      {"back on vertex 1 (x and y only)", Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 5}}), false, false, true},
      {"a bow tie: only the closing edge crosses", Input({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}), true,
       true, false},
      {"the new edge crosses the first", Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}}), true, false, true},
      {"two points", Input({{0, 0, 0}, {0, 0, 0}}), false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointsAllDistinct(c.in, 0.01f), c.distinct) << c.what;
    EXPECT_EQ(NewEdgeClear(c.in, false), c.clear) << c.what;
    EXPECT_EQ(NewEdgeClear(c.in, true), c.closingClear) << c.what;
  }
}

TEST(Polygon3DChecks, HeightsAndTheExtraPoint) {
  struct Case {
    int16_t shape, rectMode, slabMode;
    int16_t kind;
    float z, rise;
  } cases[] = {{1, 0, 1, VXEntPly, 10, 0},  {1, 1, 1, VXEntPly, 3, 0},  {1, 2, 1, VXEntPly, 7, 0},
               {1, 3, 1, VXEntPly, 50, 0},  {2, 0, 1, VXEntSlb, 10, 2}, {2, 0, 2, VXEntSlb, 50, 2},
               {2, 0, 3, VXEntSlb, 10, 40}};
  for (const Case& c : cases) {
    TCreate3DSettings k;
    k.shape = c.shape, k.rectMode = c.rectMode, k.slabMode = c.slabMode;
    k.free1 = 3, k.free2 = 7, k.thickness = 2;
    TEntRec in = Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), out{};
    PolygonFromInput(in, k, 10, 50, nullptr, true, false, out);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.ply.slab, c.kind == VXEntSlb ? 1 : 0);
    EXPECT_EQ(out.ply.npnts, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out.ply.poly[i].z, c.z) << c.shape << c.slabMode;
    EXPECT_FLOAT_EQ(out.ply.thick.z - out.ply.poly[0].z, c.rise) << c.shape << c.slabMode;
    EXPECT_EQ(out.ply.isln[0] + out.ply.isln[1], 2);
    EXPECT_EQ(out.ply.isln[2], 0) << "the closing edge hidden while points come";
  }
  // In a 3D view the outline lies in the view plane at the height and goes
  // to the world through the inverse view matrix.
  TMat4 inv;
  MatrixSetTrans(inv, 100, 0, 0);
  TCreate3DSettings k;
  k.shape = 2;
  k.slabMode = 3;
  TEntRec in = Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), out{};
  PolygonFromInput(in, k, 10, 50, &inv, true, true, out);
  EXPECT_FLOAT_EQ(out.ply.poly[1].x, 110);
  EXPECT_FLOAT_EQ(out.ply.thick.x, 100);
  EXPECT_FLOAT_EQ(out.ply.thick.z, 50);
  EXPECT_EQ(out.ply.isln[2], 1);
}

class Polygon3DSession : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDraw3DCommands();
    RegisterView3DCommands();
    RegisterModelMenuCommands();
    Create3DSettings() = TCreate3DSettings{};
    Create3DSettings().pointTol = 1;
    KernelGlobals->CurBase = 0;
    KernelGlobals->CurHite = 300;
  }
  std::vector<TEntRec> Faces() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPly || e.kind == VXEntSlb) out.push_back(e);
    return out;
  }
};

TEST_F(Polygon3DSession, PromptsCloseAndRefusePoints) {
  ScriptedSession s;
  s.Start(1012);
  ASSERT_TRUE(s.Run());
  const std::string start = Image();
  Str255 p;
  PointOrdinalPrompt(1, 5089, p, 255);
  EXPECT_EQ(s.Prompt(), std::string(reinterpret_cast<const char*>(p + 1), p[0]));
  EXPECT_EQ(s.Prompt(), "Zadejte 1. bod 3D plochy");  // whole, nothing after the element
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8));
  // One point: the live entity is in the drawing, not yet an undo step.
  s.Click(0, 0).Run();
  EXPECT_EQ(Faces().size(), 1u);
  EXPECT_EQ(UndoStepCount(), 0);
  s.Click(100, 0).Click(100, 100).Run();
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3504, 8));
  // A point that crosses an older edge, and vertex 1 again as the fifth.
  s.Click(50, -50).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5039));
  s.Click(0, 100).Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5042));
  // Shift+F7 takes the last vertex back, the point goes in again, Shift+F10 closes.
  s.Key(kSF1 + 6).Click(0, 100).Key(kSF10).Run();
  ASSERT_EQ(UndoStepCount(), 1);
  std::vector<TEntRec> f = Faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].kind, VXEntPly);
  ASSERT_EQ(f[0].ply.npnts, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f[0].ply.isln[i], 1) << i;
  EXPECT_FLOAT_EQ(f[0].ply.poly[3].y, 100);
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6153).substr(2)), std::string::npos) << s.Info();
  // Vertex 1 again as the third point closes a two-point outline.
  s.Click(500, 0).Click(600, 0).Click(500, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5338));
  ASSERT_EQ(UndoStepCount(), 2);
  f = Faces();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1].ply.npnts, 2);
  // An outline left unfinished goes with the command.
  s.Click(0, 500).Click(100, 500).Run();
  EXPECT_EQ(Faces().size(), 3u);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(Faces().size(), 2u);
  UndoBackTo(0, start);
  EXPECT_TRUE(Faces().empty());
}

TEST_F(Polygon3DSession, SlabFromTheSlabMenuFromBaseToTop) {
  ScriptedSession s;
  // The slab menu (1067) chooses slabs; its F1 starts the polygon command.
  s.Start(1067);
  ASSERT_TRUE(s.Run());
  s.Key(kF1).Run();
  const std::string start = Image();
  EXPECT_EQ(s.Prompt(), "Zadejte 1. bod desky");
  s.Key(kF1 + 2).Run();
  EXPECT_EQ(Create3DSettings().slabMode, 3);
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5742), 0), 0u) << s.Info();
  s.Click(0, 0).Click(100, 0).Click(100, 100).Key(kSF10).Run();
  std::vector<TEntRec> f = Faces();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].kind, VXEntSlb);
  EXPECT_EQ(f[0].ply.slab, 1);
  EXPECT_FLOAT_EQ(f[0].ply.thick.z - f[0].ply.poly[0].z, 300);
  EXPECT_FLOAT_EQ(f[0].ply.thick.x, f[0].ply.poly[0].x);
  // Shift+F10 back in the slab menu, Shift+F10 ends it.
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5593));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(0, start);
  EXPECT_TRUE(Faces().empty());
}

TEST(Polygon3DEdit, ChangesThatCrossOrFlattenAreInvalid) {
  TMat4 unit;
  MatrixSetTrans(unit, 0, 0, 0);
  TEntRec square = Input({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  EXPECT_FALSE(PolygonChangeValid(square, 2, unit));
  TEntRec crossed = square;
  crossed.ply.poly[2] = {-5, 5, 0};  // vertex 2 pulled across edge 3-0
  EXPECT_TRUE(PolygonChangeValid(crossed, 2, unit));
  TEntRec flat = Input({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  EXPECT_TRUE(PolygonChangeValid(flat, 1, unit)) << "a triangle without area";
  TEntRec tri = Input({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  EXPECT_FALSE(PolygonChangeValid(tri, 1, unit));
  // The nearest vertex and edge of the plan projection.
  EXPECT_EQ(PolygonNearestVertex(square, {9, 9, 0}, unit), 2);
  EXPECT_EQ(PolygonNearestEdge(square, {5, 9, 0}, unit), 2);
  EXPECT_EQ(PolygonNearestEdge(square, {1, 5, 0}, unit), 3) << "the closing edge";
  // Seen from above the face is square on; a vertical face is edge-on.
  EXPECT_NEAR(std::fabs(PolygonSeenEdgeOn(square, unit)), 1, 1e-5);
  TEntRec wall = Input({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  EXPECT_NEAR(PolygonSeenEdgeOn(wall, unit), 0, 1e-5);
}

TEST_F(Polygon3DSession, EditInsertsDeletesMovesAndTogglesThenUndoes) {
  TEntRec slab = Input({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  slab.kind = VXEntSlb;
  slab.ply.slab = 1;
  slab.ply.thick = {0, 0, 20};
  for (int i = 0; i < 4; ++i) slab.ply.isln[i] = 1;
  SetNil(slab.ply.firstHole);
  SetNil(slab.ply.lastHole);
  ASSERT_TRUE(EntAdd(slab, Dwg()->pen, CurLayer()));
  const std::string start = Image();
  auto only = [&] {
    std::vector<TEntRec> f = Faces();
    EXPECT_EQ(f.size(), 1u);
    return f.empty() ? TEntRec{} : f[0];
  };
  ScriptedSession s;
  s.Start(1052);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4535, 8));
  // F1: the edge from (100, 0) to (100, 100) takes a vertex at (150, 50).
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5414));
  s.Click(99, 50).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5451));
  s.Click(150, 50).Run();
  TEntRec e = only();
  ASSERT_EQ(e.ply.npnts, 5);
  EXPECT_FLOAT_EQ(e.ply.poly[2].x, 150);
  EXPECT_FLOAT_EQ(e.ply.poly[2].y, 50);
  EXPECT_EQ(UndoStepCount(), 1);
  // A vertex in the bottom edge that would make the outline cross the top
  // one is refused; the input stays for another point.
  s.Click(50, 1).Click(50, 150).Run();
  EXPECT_EQ(only().ply.npnts, 5);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5451));
  s.Key(kSF10).Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5427));
  // F2: the vertex at (150, 50) goes again.
  s.Key(kF1 + 1).Click(149, 50).Run();
  e = only();
  ASSERT_EQ(e.ply.npnts, 4);
  EXPECT_FLOAT_EQ(e.ply.poly[2].x, 100);
  s.Key(kSF10).Run();
  // F3: vertex 1 of the slab moves; the thickness vector goes with it.
  s.Key(kF1 + 2).Click(1, 1).Click(-20, -10).Run();
  e = only();
  EXPECT_FLOAT_EQ(e.ply.poly[0].x, -20);
  EXPECT_FLOAT_EQ(e.ply.thick.x, -20);
  EXPECT_FLOAT_EQ(e.ply.thick.z - e.ply.poly[0].z, 20);
  s.Key(kSF10).Run();
  // F5: the top edge is hidden.
  s.Key(kF1 + 4).Click(50, 99).Run();
  e = only();
  int hidden = 0;
  for (int i = 0; i < e.ply.npnts; ++i) hidden += e.ply.isln[i] == 0;
  EXPECT_EQ(hidden, 1);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(0, start);
  e = only();
  EXPECT_EQ(e.ply.npnts, 4);
  EXPECT_FLOAT_EQ(e.ply.thick.x, 0);
}

// F7 hides and F6 shows every edge of the selected faces, one undo step
// each; a face outside the selection keeps its edges.
TEST_F(Polygon3DSession, AllEdgesHiddenAndShownOverASelection) {
  for (float x : {0.f, 300.f}) {
    TEntRec f = Input({{x, 0, 0}, {x + 100, 0, 0}, {x + 100, 100, 0}, {x, 100, 0}});
    for (int i = 0; i < 4; ++i) f.ply.isln[i] = 1;
    SetNil(f.ply.firstHole);
    SetNil(f.ply.lastHole);
    ASSERT_TRUE(EntAdd(f, Dwg()->pen, CurLayer()));
  }
  const auto shown = [&] {
    std::vector<int> out;  // visible edges per face
    for (const TEntRec& e : Faces()) {
      int n = 0;
      for (int i = 0; i < e.ply.npnts; ++i) n += e.ply.isln[i] != 0;
      out.push_back(n);
    }
    return out;
  };
  const std::string start = Image();
  ScriptedSession s;
  s.Start(1052);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(6), ScriptedSession::Msg(4610, 8));
  EXPECT_EQ(s.KeyLabel(7), ScriptedSession::Msg(4611, 8));
  s.Key(kF1 + 6).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5760)), std::string::npos) << s.Prompt();
  s.Click(50, 1).Run();
  EXPECT_EQ(shown(), (std::vector<int>{0, 4}));
  EXPECT_EQ(UndoStepCount(), 1);
  const std::string hidden = Image();
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5427));
  s.Key(kF1 + 5).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5759)), std::string::npos) << s.Prompt();
  s.Click(50, 1).Run();
  EXPECT_EQ(shown(), (std::vector<int>{4, 4}));
  EXPECT_EQ(UndoStepCount(), 2);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(1, hidden);  // one undo gives the hidden edges back
  EXPECT_EQ(shown(), (std::vector<int>{0, 4}));
  UndoBackTo(0, start);
}

TEST_F(Polygon3DSession, DeletingAVertexOfATriangleDoesNothing) {
  TEntRec tri = Input({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}});
  for (int i = 0; i < 3; ++i) tri.ply.isln[i] = 1;
  SetNil(tri.ply.firstHole);
  SetNil(tri.ply.lastHole);
  ASSERT_TRUE(EntAdd(tri, Dwg()->pen, CurLayer()));
  ScriptedSession s;
  s.Start(1052);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 1).Click(1, 1).Run();
  ASSERT_EQ(Faces().size(), 1u);
  EXPECT_EQ(Faces()[0].ply.npnts, 3);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace
