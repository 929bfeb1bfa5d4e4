// The 3D polygon command: the point checks (repeats, crossing edges), the
// heights and the extra point of faces and slabs, the point prompt, and
// sessions through the input gate that close outlines, refuse points, keep
// one live entity and undo back to the start.
#include <gtest/gtest.h>

#include <string>

#include "commands/draw3d/create3d.h"
#include "commands/draw3d/hiddenline.h"
#include "commands/draw3d/polygon3d.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/model3d/menu3d.h"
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
  EXPECT_EQ(s.Prompt().rfind("Zadejte 1. bod 3D plochy vybr", 0), 0u) << s.Prompt();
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
  EXPECT_EQ(s.Prompt().rfind("Zadejte 1. bod desky vybr", 0), 0u) << s.Prompt();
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

}  // namespace
